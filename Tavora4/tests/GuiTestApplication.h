#pragma once

#include <QApplication>
#include <QInputDevice>
#include <memory>

// The one application object of this test process: a widgets application, since the tray
// icon and its menus need one, made on first use on the main thread.
inline QApplication& GuiTestApplication() {
    static int argc = 1;
    static char name[] = "tavora4-tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Qt makes its default input devices as children of the application when they are first
// needed (a window shown under the cursor, an input event without a device). At exit they
// would outlive the list Qt keeps of them, so tests that make them drop them at their end;
// Qt makes them again when a later test needs them.
inline void DropDefaultInputDevices() {
    const QObjectList children = GuiTestApplication().children();
    for (QObject* child : children)
        if (qobject_cast<QInputDevice*>(child))
            std::unique_ptr<QObject> gone(child);
}
