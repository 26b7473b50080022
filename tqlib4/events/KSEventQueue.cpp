/*
 * Collects raised events and hands them in batches to the registered listeners from a worker
 * thread. RaiseEvent stores a copy, and the worker's Invoke loop calls DispatchEvents after each
 * interval, which sorts what is pending and posts it to each listener. Locks are taken in a fixed
 * order: events, then listeners, then a listener's own.
 */
#include "KSEventQueue.h"

#include "KSEventQueueListener.h"

#include <algorithm>

KSEventQueue::KSEventQueue() : KSDelegate(QStringLiteral("KSEventQueue")) {}

KSEventQueue::~KSEventQueue() {
    // The worker uses this class's members and overrides, so it must end before they are
    // destroyed; the base destructor would join it too late.
    KillAndJoin();
}

bool KSEventQueue::AddListener(KSEventQueueListener* listener) {
    if (!listener)
        return false;
    std::lock_guard lock(m_listenersLock);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return false;
    {
        std::lock_guard listenerLock(listener->m_lock);
        // Replaces the ID the listener was constructed with.
        listener->m_id = static_cast<uint32_t>(m_nextListenerId++);
    }
    m_listeners.push_back(listener);
    return true;
}

bool KSEventQueue::RemoveListener(const KSEventQueueListener* listener) {
    // Dispatching holds this lock too, so once the call returns the queue posts nothing more to
    // the listener, which it knows only by a bare pointer.
    std::lock_guard lock(m_listenersLock);
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end())
        return false;
    (*found)->OnRemove();
    m_listeners.erase(found);
    return true;
}

bool KSEventQueue::RaiseEvent(const KSEvent* event) {
    if (!event)
        return false;
    const size_t hash = event->Hash();
    std::lock_guard lock(m_eventsLock);
    const auto [first, last] = m_pendingIndex.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (*m_pending[it->second] == *event) {
            // The slot is emptied, not erased, so the positions kept in the index stay right:
            // raising A, B, A leaves the slots empty, B, A and a count of 2.
            m_pending[it->second].reset();
            m_pendingIndex.erase(it);
            --m_pendingCount;
            break;
        }
    }
    m_pending.emplace_back(*event);
    m_pendingIndex.emplace(hash, m_pending.size() - 1);
    ++m_pendingCount;
    return true;
}

bool KSEventQueue::Flush() {
    m_flush = true;
    return true;
}

uint32_t KSEventQueue::Invoke() {
    while (!WaitForKill(m_dispatchInterval))
        DispatchEvents();
    // Lets the last events out after a kill, even if they do not exceed the threshold.
    Flush();
    DispatchEvents();
    return 1;
}

void KSEventQueue::EndInvoke() {
    {
        std::lock_guard lock(m_listenersLock);
        for (KSEventQueueListener* listener : m_listeners)
            listener->OnRemove();
    }
    // Completion comes last, so a waiting owner is released only after the listeners have been
    // told.
    KSDelegate::EndInvoke();
}

void KSEventQueue::DispatchEvents() {
    try {
        std::lock_guard lock(m_eventsLock);
        if (m_pendingCount == 0)
            return;
        // With a threshold of 10, ten pending events wait for more and eleven go out; a flush
        // sends any number.
        if (!m_flush && m_pendingCount <= m_dispatchThreshold)
            return;
        m_flush = false;
        std::vector<KSEvent> batch = TakePending();
        // Stable, so events that rank equal keep the order in which they were raised.
        std::stable_sort(batch.begin(), batch.end());
        std::lock_guard listenersLock(m_listenersLock);
        for (KSEventQueueListener* listener : m_listeners)
            listener->PostEvents(batch);
    } catch (...) {
        // Listeners report their own failures; a round that runs out of memory drops
        // its batch rather than fail on it again.
    }
}

std::vector<KSEvent> KSEventQueue::TakePending() {
    std::vector<KSEvent> events;
    events.reserve(m_pendingCount);
    for (std::optional<KSEvent>& slot : m_pending) {
        if (slot)
            events.push_back(std::move(*slot));
    }
    m_pending.clear();
    m_pendingIndex.clear();
    m_pendingCount = 0;
    return events;
}
