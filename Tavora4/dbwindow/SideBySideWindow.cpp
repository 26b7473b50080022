/*
 * Keeps the two process-wide callbacks that make the side-by-side window and run its configuration
 * dialog; each stays empty until its setter is called.
 */
#include "dbwindow/SideBySideWindow.h"

#include <utility>

namespace {

// Built on first use, so a setter may already run during another file's static initialisation.
CSideBySideWindow::Maker& StoredMaker() {
    static CSideBySideWindow::Maker maker;
    return maker;
}

CSideBySideWindow::ConfigDialog& StoredConfigDialog() {
    static CSideBySideWindow::ConfigDialog dialog;
    return dialog;
}

} // namespace

CSideBySideWindow::Maker CSideBySideWindow::SetMaker(Maker maker) {
    return std::exchange(StoredMaker(), std::move(maker));
}

CSideBySideWindow::ConfigDialog CSideBySideWindow::SetConfigDialog(ConfigDialog dialog) {
    return std::exchange(StoredConfigDialog(), std::move(dialog));
}

const CSideBySideWindow::Maker& CSideBySideWindow::GetMaker() {
    return StoredMaker();
}

const CSideBySideWindow::ConfigDialog& CSideBySideWindow::GetConfigDialog() {
    return StoredConfigDialog();
}
