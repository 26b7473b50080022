#pragma once

#include <QApplication>
#include <QInputDevice>
#include <gtest/gtest.h>
#include <memory>

// Ends the application when the test run ends, while Qt's own static objects still
// live: its clean-up routines use them (the pixmaps of pattern brushes among others),
// which an application destroyed among the static objects at exit would not find.
class GuiTestApplicationEnd : public ::testing::Environment {
public:
    explicit GuiTestApplicationEnd(QApplication* application) : m_application(application) {}
    void TearDown() override { delete m_application; }

private:
    QApplication* m_application;
};

// The one application object of this test process: a widgets application, since the tray
// icon and its menus need one, made on first use on the main thread.
inline QApplication& GuiTestApplication() {
    static int argc = 1;
    static char name[] = "tavora4-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* const app = [] {
        auto* application = new QApplication(argc, argv);
        ::testing::AddGlobalTestEnvironment(new GuiTestApplicationEnd(application));
        return application;
    }();
    return *app;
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
