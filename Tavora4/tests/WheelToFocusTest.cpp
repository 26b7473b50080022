#include "GuiTestApplication.h"
#include "TavoraApp.h"

#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A widget that counts the wheel events it receives.
class WheelCounter : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

TEST(WheelToFocusTest, TheSettingChoosesTheFocusOrTheWidgetUnderTheCursor) {
    GuiTestApplication();
    CTavoraApp app;
    // A device of the test's own: Qt's default one would outlive the application object.
    const QPointingDevice mouse(u"test mouse"_qs, 1, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic,
                                QInputDevice::Capability::Position | QInputDevice::Capability::Scroll,
                                1, 3);
    for (bool underCursor : {true, false}) {
        QWidget window;
        WheelCounter focused;
        WheelCounter hovered;
        focused.setParent(&window);
        hovered.setParent(&window);
        focused.setFocusPolicy(Qt::StrongFocus);
        window.show();
        focused.setFocus();
        QApplication::setActiveWindow(&window);
        ASSERT_EQ(QApplication::focusWidget(), &focused);
        app.SetAutoMouseWheel(underCursor);
        QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false,
                          Qt::MouseEventNotSynthesized, &mouse);
        QApplication::sendEvent(&hovered, &wheel);
        EXPECT_EQ(hovered.wheels, underCursor ? 1 : 0);
        EXPECT_EQ(focused.wheels, underCursor ? 0 : 1);
    }
}

} // namespace
