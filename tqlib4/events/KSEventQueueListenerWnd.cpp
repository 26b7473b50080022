/*
 * Tells a window about new events by posting it a message that carries this listener's address.
 * The base class stores the events before the message goes out, so they are there when the window
 * handles it. The window is held weakly: once it is gone, events are still stored but no message
 * is sent.
 */
#include "KSEventQueueListenerWnd.h"

#include "KSWindowMessage.h"

const QString KSEventQueueListenerWnd::KSEVENT_QUEUE_MESSAGE_NAME =
    QStringLiteral("ksKSEventQueueListenerWndMsg");
// Must stay below the name, since statics in one file are initialised in order and this one reads
// it.
const uint32_t KSEventQueueListenerWnd::KSEVENT_QUEUE_MESSAGE =
    KSWindowMessage::Register(KSEVENT_QUEUE_MESSAGE_NAME);

KSEventQueueListenerWnd::KSEventQueueListenerWnd(uint32_t id,
                                                 std::weak_ptr<KSEventQueueWindow> window)
    : KSEventQueueListener(id), m_window(std::move(window)) {}

KSEventQueueListenerWnd::KSEventQueueListenerWnd(const KSEventQueueListenerWnd& other)
    : KSEventQueueListener(other), m_window(other.Window()) {}

KSEventQueueListenerWnd& KSEventQueueListenerWnd::operator=(const KSEventQueueListenerWnd& other) {
    if (this != &other) {
        KSEventQueueListener::operator=(other);
        SetWindow(other.Window());
    }
    return *this;
}

void KSEventQueueListenerWnd::OnRemove() {
    // Messages still waiting hold a pointer to this listener, so they have to be taken back when
    // it leaves the queue.
    if (const auto window = Window())
        window->RemoveMessages(KSEVENT_QUEUE_MESSAGE, this);
}

void KSEventQueueListenerWnd::SetWindow(std::weak_ptr<KSEventQueueWindow> window) {
    std::lock_guard lock(m_lock);
    m_window = std::move(window);
}

bool KSEventQueueListenerWnd::PostEvents(const std::vector<KSEvent>& events) {
    if (!KSEventQueueListener::PostEvents(events))
        return false;
    if (const auto window = Window())
        window->PostMessage(KSEVENT_QUEUE_MESSAGE, 0, this);
    return true;
}

std::shared_ptr<KSEventQueueWindow> KSEventQueueListenerWnd::Window() const {
    std::lock_guard lock(m_lock);
    // The shared pointer keeps the window alive while the caller uses it outside the lock.
    return m_window.lock();
}
