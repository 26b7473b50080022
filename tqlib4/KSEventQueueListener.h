#pragma once

#include "KSEvent.h"
#include "TQBase.h"

#include <cstdint>
#include <mutex>
#include <vector>

// Keeps the events of a queue that its owner wants until the owner fetches them. The
// queue hands batches over from its own thread; the owner fetches from any thread.
// Listeners are owned by their creators and must outlive their membership in a queue.
class KSEventQueueListener : public CTQBase {
public:
    explicit KSEventQueueListener(uint32_t id);
    KSEventQueueListener(const KSEventQueueListener& other);
    KSEventQueueListener& operator=(const KSEventQueueListener& other);

    // Listeners are the same when their ids are.
    virtual bool operator==(const KSEventQueueListener* other) const;
    virtual bool operator==(const KSEventQueueListener& other) const;
    // Adds a major event number to those wanted; without any, every event is wanted.
    virtual bool RegisterEvent(uint32_t major);
    virtual bool WantEvent(uint32_t major) const;
    // Called when the listener leaves its queue.
    virtual void OnRemove();
    virtual bool HasEvents();
    // Moves the received events into out.
    virtual bool GetEvents(std::vector<KSEvent>& out);
    // Copies the received events into out and keeps them.
    virtual bool PeekEvents(std::vector<KSEvent>& out);

    uint32_t GetID() const;
    // The latest time stamp among the events handed over (registered ids only).
    int64_t GetLatestEvent() const;

protected:
    virtual bool GetEvents(std::vector<KSEvent>& out, bool remove);
    // Takes a batch from the queue. Runs on the queue's thread.
    virtual bool PostEvents(const std::vector<KSEvent>& events);

    // Guards every field, including those of subclasses.
    mutable std::recursive_mutex m_lock;

private:
    friend class KSEventQueue;

    std::vector<uint32_t> m_registered;
    uint32_t m_id;
    std::vector<KSEvent> m_received;
    int64_t m_latest;
};
