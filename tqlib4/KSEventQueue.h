#pragma once

#include "KSDelegate.h"
#include "KSEvent.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class KSEventQueueListener;

// Collects events raised from any thread, replaces an earlier pending copy of a repeated
// event, and hands the pending events, ordered by priority, to its listeners in rounds
// on a thread of its own (started with BeginInvoke). Killing it delivers what is pending
// once more, then tells every listener it is removed.
class KSEventQueue : public KSDelegate {
public:
    KSEventQueue();
    // Stops the dispatch thread (after its last round) before the queue goes.
    ~KSEventQueue() override;

    // Gives the listener the next listener id; false when it is already present.
    bool AddListener(KSEventQueueListener* listener);
    // Calls the listener's OnRemove and takes it out; false when it is not present.
    bool RemoveListener(const KSEventQueueListener* listener);
    bool RaiseEvent(const KSEvent* event) override;
    // Makes the next round deliver whatever is pending; does not wake the thread.
    bool Flush();

    uint32_t Invoke() override;
    void EndInvoke() override;

protected:
    // One dispatch round.
    void DispatchEvents();

private:
    // The pending events in the order raised, without their superseded copies.
    std::vector<KSEvent> TakePending();

    std::atomic<bool> m_flush = false;
    int32_t m_nextListenerId = 1;
    // Raised events; a slot is emptied when a repeat of its event supersedes it.
    std::vector<std::optional<KSEvent>> m_pending;
    // Hash of a pending event -> its slot, so a repeat is found without a scan.
    std::unordered_multimap<size_t, size_t> m_pendingIndex;
    size_t m_pendingCount = 0;
    uint32_t m_dispatchThreshold = 0;
    uint32_t m_dispatchInterval = 1000;
    std::mutex m_eventsLock; // the pending events and a whole dispatch round
    std::vector<KSEventQueueListener*> m_listeners;
    std::mutex m_listenersLock;
};
