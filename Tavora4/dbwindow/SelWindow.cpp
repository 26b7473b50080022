#include "dbwindow/SelWindow.h"

int32_t CSelWindow::GetSelectedHistoryEntry() {
    return 0;
}

uint32_t CSelWindow::GetSelectedPersistentSelection() {
    return 0;
}

bool CSelWindow::IsBookmarksSelected() {
    return false;
}
