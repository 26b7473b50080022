#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

// A left double-click as the window system delivers it: press, release, double-click,
// release, each sent at once to the widget.
inline void DoubleClick(QWidget* widget, const QPoint& at) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
    } steps[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::NoButton},
        {QEvent::MouseButtonDblClick, Qt::LeftButton},
        {QEvent::MouseButtonRelease, Qt::NoButton},
    };
    for (const auto& step : steps) {
        QMouseEvent event(step.type, local, local, global, Qt::LeftButton, step.buttons, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(widget, &event);
    }
}
