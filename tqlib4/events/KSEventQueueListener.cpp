/*
 * Holds the events posted to a listener until a client fetches them, filtered by the major numbers
 * registered. The posting thread adds through PostEvents while other threads take with GetEvents
 * or look with PeekEvents, so each listener guards its state with its own lock. Two listeners are
 * equal when their IDs match, whatever they hold.
 */
#include "KSEventQueueListener.h"

#include <algorithm>
#include <ctime>
#include <new>

KSEventQueueListener::KSEventQueueListener(uint32_t id) : m_id(id), m_latest(std::time(nullptr)) {}

KSEventQueueListener::KSEventQueueListener(const KSEventQueueListener& other) : CTQBase(other) {
    std::lock_guard lock(other.m_lock);
    m_registered = other.m_registered;
    m_id = other.m_id;
    m_received = other.m_received;
    m_latest = other.m_latest;
}

KSEventQueueListener& KSEventQueueListener::operator=(const KSEventQueueListener& other) {
    if (this == &other)
        return *this;
    // Takes both locks in one step, so two threads assigning the same pair in opposite directions
    // cannot deadlock.
    std::scoped_lock lock(m_lock, other.m_lock);
    m_registered = other.m_registered;
    m_id = other.m_id;
    m_received = other.m_received;
    m_latest = other.m_latest;
    return *this;
}

bool KSEventQueueListener::operator==(const KSEventQueueListener* other) const {
    return other && GetID() == other->GetID();
}

bool KSEventQueueListener::operator==(const KSEventQueueListener& other) const {
    return GetID() == other.GetID();
}

bool KSEventQueueListener::RegisterEvent(uint32_t major) {
    std::lock_guard lock(m_lock);
    if (std::find(m_registered.begin(), m_registered.end(), major) == m_registered.end())
        m_registered.push_back(major);
    return true;
}

// An empty list means that every event is wanted; registering the first major number narrows the
// choice to that one.
bool KSEventQueueListener::WantEvent(uint32_t major) const {
    std::lock_guard lock(m_lock);
    return m_registered.empty() ||
           std::find(m_registered.begin(), m_registered.end(), major) != m_registered.end();
}

// The queue calls this on removal and also when its worker ends, so an override can run more than
// once for the same listener.
void KSEventQueueListener::OnRemove() {}

bool KSEventQueueListener::HasEvents() {
    std::lock_guard lock(m_lock);
    return !m_received.empty();
}

bool KSEventQueueListener::GetEvents(std::vector<KSEvent>& out) {
    return GetEvents(out, true);
}

bool KSEventQueueListener::PeekEvents(std::vector<KSEvent>& out) {
    return GetEvents(out, false);
}

uint32_t KSEventQueueListener::GetID() const {
    std::lock_guard lock(m_lock);
    return m_id;
}

int64_t KSEventQueueListener::GetLatestEvent() const {
    std::lock_guard lock(m_lock);
    return m_latest;
}

bool KSEventQueueListener::GetEvents(std::vector<KSEvent>& out, bool remove) {
    out.clear();
    std::lock_guard lock(m_lock);
    if (remove) {
        // The swap takes the events without copying, so it needs no memory. The list cleared above
        // becomes the new, empty store.
        out.swap(m_received);
        return true;
    }
    try {
        out = m_received;
    } catch (const std::bad_alloc&) {
        // The held events are untouched, so a later call can still fetch them.
        return false;
    }
    return true;
}

bool KSEventQueueListener::PostEvents(const std::vector<KSEvent>& events) {
    std::lock_guard lock(m_lock);
    try {
        if (m_registered.empty()) {
            m_received.insert(m_received.end(), events.begin(), events.end());
            return true;
        }
        for (const KSEvent& event : events) {
            if (WantEvent(event.Major()))
                m_received.push_back(event);
            m_latest = std::max(m_latest, event.Timestamp());
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
