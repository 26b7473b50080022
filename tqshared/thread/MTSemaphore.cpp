/*
 * Implements a counting semaphore whose count stays between 0 and its maximum. A satisfied wait
 * takes one, Release adds several at once and then wakes the waiters, and both work under the lock
 * shared by all waitables.
 */
#include "MTSemaphore.h"

namespace {

class CSemaphoreObject : public CMTWaitable {
public:
    CSemaphoreObject(int32_t count, int32_t maximum) : CMTWaitable(KindSemaphore), m_count(count), m_maximum(maximum) {}
    bool IsSignalled() const override { return m_count > 0; }
    // Call it only after IsSignalled() was true under the same lock, or the count would drop below
    // 0.
    void Acquire() override { --m_count; }
    bool Release(int32_t count, int32_t* previous) {
        // Comparing with the room left avoids overflow in a sum. With count 1 and maximum 2,
        // releasing 2 is refused whole and previous stays untouched.
        if (count < 1 || count > m_maximum - m_count)
            return false;
        if (previous)
            *previous = m_count;
        m_count += count;
        return true;
    }

private:
    int32_t m_count;
    int32_t m_maximum;
};

} // namespace

bool CMTSemaphore::Create(const void*, const QString& name, int32_t initialCount, int32_t maximumCount) {
    // Reset first, so that a Create refused for its counts leaves no old handle behind.
    m_handle.reset();
    if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount)
        return false;
    auto make = [&]() -> MTHandle { return std::make_shared<CSemaphoreObject>(initialCount, maximumCount); };
    if (name.isEmpty()) {
        m_handle = make();
        return true;
    }
    bool created = false;
    m_handle = MTNames::Register(name, CMTWaitable::KindSemaphore, make, created);
    return m_handle != nullptr;
}

MTHandle CMTSemaphore::Open(const QString& name, uint32_t, bool) {
    return MTNames::Find(name, CMTWaitable::KindSemaphore);
}

int32_t CMTSemaphore::Release(int32_t count, int32_t* previousCount) {
    if (!m_handle)
        return 0;
    bool released = false;
    {
        std::lock_guard lock(CMTWaitable::Lock());
        released = static_cast<CSemaphoreObject*>(m_handle.get())->Release(count, previousCount);
    }
    if (released)
        CMTWaitable::WakeWaiters();
    return released ? 1 : 0;
}
