#pragma once

#include <QApplication>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>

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

enum class WheelReceiver { None, Hovered, Focused };

// Sends one wheel event to a widget of a shown window while its other widget has the
// focus, as a turn of the wheel over the first one; tells which of the two handled it.
inline WheelReceiver SendWheelBesideFocus() {
    // A device of the test's own: Qt's default one would outlive the application object.
    const QPointingDevice mouse(u"test mouse"_qs, 1, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic,
                                QInputDevice::Capability::Position | QInputDevice::Capability::Scroll,
                                1, 3);
    QWidget window;
    WheelCounter focused;
    WheelCounter hovered;
    focused.setParent(&window);
    hovered.setParent(&window);
    focused.setFocusPolicy(Qt::StrongFocus);
    window.show();
    focused.setFocus();
    QApplication::setActiveWindow(&window);
    if (QApplication::focusWidget() != &focused)
        return WheelReceiver::None;
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &mouse);
    QApplication::sendEvent(&hovered, &wheel);
    if (hovered.wheels + focused.wheels != 1)
        return WheelReceiver::None;
    return hovered.wheels ? WheelReceiver::Hovered : WheelReceiver::Focused;
}
