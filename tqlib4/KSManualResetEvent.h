#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A flag that threads can wait for: stays set until reset, and wakes every waiter.
class KSManualResetEvent {
public:
    // A wait of this many milliseconds never times out.
    static constexpr uint32_t Infinite = 0xFFFFFFFF;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event is set within the time.
    bool Wait(uint32_t milliseconds) const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};
