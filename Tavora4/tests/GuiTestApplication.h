#pragma once

#include <QApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// The one application object of this test process: a widgets application, since the tray
// icon and its menus need one. It is made on the main thread before the first test
// (GuiTestApplicationRun), so that no test can make a plain core application first and
// leave the widget tests of a whole run without one.
inline std::unique_ptr<QApplication>& GuiTestApplicationObject() {
    static std::unique_ptr<QApplication> app;
    return app;
}

inline QApplication& GuiTestApplication() {
    static int argc = 1;
    static char name[] = "tavora4-tests";
    static char* argv[] = {name, nullptr};
    // Qt keeps its input devices in a list made at first use, and makes a mouse of its own,
    // a child of the application object, at the first mouse event. The list must be made
    // before the application object so that it is still there when that mouse goes.
    [[maybe_unused]] static const bool devices = [] {
        const QPointingDevice made;
        return true;
    }();
    std::unique_ptr<QApplication>& app = GuiTestApplicationObject();
    if (!app)
        app = std::make_unique<QApplication>(argc, argv);
    return *app;
}

// The application keeps the modifiers of the last key event it was sent as the keys held
// down, and a key click sent by a test ends with the release of its modifier key that still
// carries that modifier: after a test that clicked Ctrl+O, every later test of the process
// would find Ctrl held. After each test the keys are let go, as a user's hands leave the
// keyboard between two runs of the program.
class KeysLetGo : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Control, Qt::NoModifier);
    }
};

// Makes the application before the first test and ends it when the run ends, while Qt's
// own static objects still live: its clean-up routines use them (the pixmaps of pattern
// brushes among others), which an application destroyed among the static objects at exit
// would not find.
class GuiTestApplicationRun : public ::testing::Environment {
public:
    void SetUp() override {
        GuiTestApplication();
        ::testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<KeysLetGo>().release());
    }
    void TearDown() override { GuiTestApplicationObject().reset(); }
};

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
