/*
 * Redirects mouse wheel events from the widget under the pointer to the one with keyboard focus,
 * through a filter on the whole application that lasts as long as the object.
 */
#include "shell/WheelToFocusFilter.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

CWheelToFocusFilter::CWheelToFocusFilter() {
    qApp->installEventFilter(this);
}

CWheelToFocusFilter::~CWheelToFocusFilter() {
    qApp->removeEventFilter(this);
}

bool CWheelToFocusFilter::eventFilter(QObject* watched, QEvent* event) {
    // The copy sent below passes through this filter too; the flag lets it through instead of
    // redirecting it again.
    if (m_forwarding || event->type() != QEvent::Wheel)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // Events for the focus widget or its descendants take their normal way.
    if (!target || !focus || focus == target || focus->isAncestorOf(target))
        return false;
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    const QPointF local = focus->mapFromGlobal(wheel.globalPosition());
    QWheelEvent copy(local, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(),
                     wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                     wheel.source(), wheel.pointingDevice());
    m_forwarding = true;
    QApplication::sendEvent(focus, &copy);
    m_forwarding = false;
    return true;
}
