#pragma once

#include <QApplication>
#include <QPointingDevice>

// The one application object of this test process: a widgets application, since the tray
// icon and its menus need one, made on first use on the main thread.
inline QApplication& GuiTestApplication() {
    static int argc = 1;
    static char name[] = "tavora4-tests";
    static char* argv[] = {name, nullptr};
    // Qt keeps its input devices in a list made at first use, and makes a mouse of its own,
    // a child of the application object, at the first mouse event. The list must be made
    // before the application object so that it is still there when that mouse goes at exit.
    [[maybe_unused]] static const bool devices = [] {
        const QPointingDevice made;
        return true;
    }();
    static QApplication app(argc, argv);
    return app;
}
