#include "KSWindowMessageEvent.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <memory>

KSWindowMessageEvent::KSWindowMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

QEvent::Type KSWindowMessageEvent::EventType() {
    // One type for all messages: message numbers themselves would collide with Qt's own
    // event types.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

std::optional<intptr_t> KSWindowMessageEvent::Send(const QPointer<QObject>& target,
                                                   uint32_t message, uintptr_t wParam,
                                                   intptr_t lParam) {
    QObject* const object = target.data();
    if (!object)
        return std::nullopt;
    KSWindowMessageEvent event(message, wParam, lParam);
    if (object->thread() == QThread::currentThread()) {
        QCoreApplication::sendEvent(object, &event);
        return event.Reply();
    }
    // Qt drops the queued call when the object is destroyed before its turn, and still
    // wakes the sender: the reply then stays empty.
    std::optional<intptr_t> reply;
    QMetaObject::invokeMethod(
        object,
        [&] {
            QCoreApplication::sendEvent(object, &event);
            reply = event.Reply();
        },
        Qt::BlockingQueuedConnection);
    return reply;
}

bool KSWindowMessageEvent::Post(const QPointer<QObject>& target, uint32_t message,
                                uintptr_t wParam, intptr_t lParam) {
    QObject* const object = target.data();
    if (!object)
        return false;
    // The event loop owns a posted event and deletes it after delivery.
    QCoreApplication::postEvent(
        object, std::make_unique<KSWindowMessageEvent>(message, wParam, lParam).release());
    return true;
}
