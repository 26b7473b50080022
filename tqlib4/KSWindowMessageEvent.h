#pragma once

#include <QEvent>
#include <QPointer>
#include <cstdint>
#include <optional>

class QObject;

// A registered window message (KSWindowMessage) as it reaches its target: one event type,
// registered once with Qt, for every message of the system, carrying the message number,
// its two parameters and the reply. An object that does not handle the event leaves the
// reply at 0, as a window answers a message it does not know.
class KSWindowMessageEvent : public QEvent {
public:
    KSWindowMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // The event type of every window message.
    static QEvent::Type EventType();

    uint32_t Message() const { return m_message; }
    uintptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }
    intptr_t Reply() const { return m_reply; }
    void SetReply(intptr_t reply) { m_reply = reply; }

    // Delivers a message and waits for its reply. On the target's own thread the target
    // handles it at once; from another thread the target's thread handles it in its event
    // loop while the sender waits, so that thread must be running its loop and must not be
    // waiting for the sender. Empty when there is no target, or when it was destroyed
    // before it could handle the message.
    static std::optional<intptr_t> Send(const QPointer<QObject>& target, uint32_t message,
                                        uintptr_t wParam, intptr_t lParam);
    // Queues a message on the target's thread and returns at once; its reply is lost.
    // False when there is no target.
    static bool Post(const QPointer<QObject>& target, uint32_t message, uintptr_t wParam,
                     intptr_t lParam);

private:
    uint32_t m_message;
    uintptr_t m_wParam;
    intptr_t m_lParam;
    intptr_t m_reply = 0;
};
