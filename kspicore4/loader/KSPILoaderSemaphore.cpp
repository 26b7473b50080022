/*
 * Limits the loads running at once across all delegates; a waiting one can be called off through
 * its stop function.
 */
#include "KSPILoaderSemaphore.h"

#include <algorithm>
#include <thread>

KSPILoaderSemaphore& KSPILoaderSemaphore::Instance() {
    // hardware_concurrency may return 0, which gives 2 units; 8 threads give 16.
    static KSPILoaderSemaphore semaphore(2 * std::max(1u, std::thread::hardware_concurrency()));
    return semaphore;
}

KSPILoaderSemaphore::KSPILoaderSemaphore(int units) : m_units(units), m_free(units) {}

// The stop function runs under m_lock, so it must not call back into this object.
bool KSPILoaderSemaphore::Acquire(const std::function<bool()>& stop) {
    std::unique_lock lock(m_lock);
    ++m_waiting;
    m_changed.wait(lock, [&] { return m_free > 0 || stop(); });
    --m_waiting;
    // A stop request wins over a free unit: the load is not wanted any more.
    if (stop())
        return false;
    --m_free;
    return true;
}

void KSPILoaderSemaphore::Release() {
    {
        std::lock_guard lock(m_lock);
        ++m_free;
    }
    m_changed.notify_all();
}

// Passing through the lock first ensures that a waiter which has just tested its stop function is
// asleep and hears the call.
void KSPILoaderSemaphore::Notify() {
    { std::lock_guard lock(m_lock); }
    m_changed.notify_all();
}

int KSPILoaderSemaphore::Waiting() const {
    std::lock_guard lock(m_lock);
    return m_waiting;
}
