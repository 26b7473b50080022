#pragma once

// A thumbnail window over the million-file catalog for the benchmarks that measure one: made
// after the catalog and the main frame, attached to the catalog's engine (or to another
// engine given), in a parent of 800 x 600 that is shown with every file of the catalog.
// Each benchmark makes its own: a widget left to the exit handlers would outlive the
// application.
#include "BigThumbViews.h"
#include "thumbs/ThumbWindow.h"

#include <QApplication>
#include <QWidget>
#include <cstdint>

namespace bigthumbs {

struct SBigThumbWindow {
    SCatalogFirst catalog;
    SBenchFrame frame;
    QWidget parent;
    CThumbWindow window;

    explicit SBigThumbWindow(int32_t content, CTQWinEngine* engine = nullptr) {
        parent.resize(800, 600);
        window.CreateFor(content, &parent, {0, 0, 800, 600});
        window.AttachEngine(engine ? engine : &Big().engine);
    }
    ~SBigThumbWindow() { window.Clear(); }
    // Shows the parent with the million files, up to the first paint.
    void ShowAll() {
        parent.show();
        window.ShowFiles(AllFiles(), 1, 1.0);
        QApplication::processEvents();
    }
};

} // namespace bigthumbs
