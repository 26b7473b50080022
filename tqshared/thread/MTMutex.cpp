/*
 * Implements a re-entrant mutex as an owner thread and a count, both changed under the lock shared
 * by all waitables. A wait acquires it and Release gives back one level, waking the waiters after
 * each successful call.
 */
#include "MTMutex.h"

#include <thread>

namespace {

class CMutexObject : public CMTWaitable {
public:
    explicit CMutexObject(bool owned) : CMTWaitable(KindMutex) {
        if (owned)
            Acquire();
    }
    // Whether it is signalled depends on the calling thread: free for anyone at count 0, otherwise
    // for the owner alone.
    bool IsSignalled() const override { return m_count == 0 || m_owner == std::this_thread::get_id(); }
    void Acquire() override {
        m_owner = std::this_thread::get_id();
        ++m_count;
    }
    // With Lock() held; false when the caller is not the owner.
    bool Release() {
        if (m_count == 0 || m_owner != std::this_thread::get_id())
            return false;
        // Created owned and waited on once, the count is 2; the first release leaves 1 and the
        // owner stays, the second frees the mutex.
        if (--m_count == 0)
            m_owner = std::thread::id();
        return true;
    }

private:
    std::thread::id m_owner;
    uint32_t m_count = 0;
};

} // namespace

bool CMTMutex::Create(const void*, const QString& name, bool initialOwner) {
    auto make = [&]() -> MTHandle { return std::make_shared<CMutexObject>(initialOwner); };
    if (name.isEmpty()) {
        m_handle = make();
        return true;
    }
    bool created = false;
    // When the name already exists, make does not run, so initialOwner gives the caller no
    // ownership.
    m_handle = MTNames::Register(name, CMTWaitable::KindMutex, make, created);
    return m_handle != nullptr;
}

MTHandle CMTMutex::Open(const QString& name, uint32_t, bool) {
    return MTNames::Find(name, CMTWaitable::KindMutex);
}

int32_t CMTMutex::Release() {
    if (!m_handle)
        return 0;
    bool released = false;
    {
        std::lock_guard lock(CMTWaitable::Lock());
        released = static_cast<CMutexObject*>(m_handle.get())->Release();
    }
    if (released)
        CMTWaitable::WakeWaiters();
    return released ? 1 : 0;
}
