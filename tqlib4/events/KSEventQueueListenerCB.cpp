/*
 * Runs a callback for posted events, on the thread that posts them. The base class filters and
 * stores the batch first; the callback then gets each event held, including earlier ones not yet
 * fetched.
 */
#include "KSEventQueueListenerCB.h"

KSEventQueueListenerCB::KSEventQueueListenerCB(uint32_t id, Callback callback)
    : KSEventQueueListener(id), m_callback(std::move(callback)) {}

KSEventQueueListenerCB::KSEventQueueListenerCB(const KSEventQueueListenerCB& other)
    : KSEventQueueListener(other) {
    std::lock_guard lock(other.m_lock);
    m_callback = other.m_callback;
}

KSEventQueueListenerCB& KSEventQueueListenerCB::operator=(const KSEventQueueListenerCB& other) {
    if (this == &other)
        return *this;
    KSEventQueueListener::operator=(other);
    // The base assignment has released both locks by now, so they are taken again for the
    // callback.
    std::scoped_lock lock(m_lock, other.m_lock);
    m_callback = other.m_callback;
    return *this;
}

bool KSEventQueueListenerCB::PostEvents(const std::vector<KSEvent>& events) {
    if (!KSEventQueueListener::PostEvents(events))
        return false;
    try {
        // The callback walks a copy, so it may fetch this listener's events itself.
        std::vector<KSEvent> held;
        Callback callback;
        {
            std::lock_guard lock(m_lock);
            // Copied so that it can run without the lock, and so that an assignment meanwhile
            // cannot replace it in mid-call.
            callback = m_callback;
        }
        if (!callback || !PeekEvents(held))
            return true;
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            callback(it);
    } catch (...) {
        return false;
    }
    return true;
}
