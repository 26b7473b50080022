#pragma once

#include <QApplication>

// The one application object of this test process: a widgets application, since the tray
// icon and its menus need one, made on first use on the main thread.
inline QApplication& GuiTestApplication() {
    static int argc = 1;
    static char name[] = "tavora4-tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
