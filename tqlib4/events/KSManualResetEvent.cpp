/*
 * Lets threads wait for a flag that, once set, stays set until it is reset.
 */
#include "KSManualResetEvent.h"

#include <chrono>

void KSManualResetEvent::Set() {
    {
        std::lock_guard lock(m_lock);
        m_set = true;
    }
    m_changed.notify_all();
}

void KSManualResetEvent::Reset() {
    std::lock_guard lock(m_lock);
    m_set = false;
}

bool KSManualResetEvent::IsSet() const {
    std::lock_guard lock(m_lock);
    return m_set;
}

bool KSManualResetEvent::Wait(uint32_t milliseconds) const {
    std::unique_lock lock(m_lock);
    // Tested before and after each sleep, so a spurious wake-up does not end the wait and a
    // timeout of 0 just reports the flag.
    const auto isSet = [this] { return m_set; };
    if (milliseconds == Infinite) {
        m_changed.wait(lock, isSet);
        return true;
    }
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet);
}
