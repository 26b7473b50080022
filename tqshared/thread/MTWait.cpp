/*
 * Keeps a growable array of handles and waits on them as one set. Changes to the array are made
 * under the collection's own mutex, while the waiting itself is done by MTWaitForObjects. The
 * index a wait reports is the handle's place in the array.
 */
#include "MTWait.h"

#include <algorithm>

namespace {

constexpr uint32_t InitialCapacity = 2;

// Holds the collection's own mutex for a change of the array.
class CArrayLock {
public:
    explicit CArrayLock(CMTMutex& mutex) : m_mutex(mutex) { m_mutex.Wait(MTWait::Infinite); }
    CArrayLock(const CArrayLock&) = delete;
    CArrayLock& operator=(const CArrayLock&) = delete;
    ~CArrayLock() { m_mutex.Release(); }

private:
    CMTMutex& m_mutex;
};

} // namespace

CMTWait::CMTWait() : m_handles(InitialCapacity) {
    m_lock.Create(nullptr, QString(), false);
}

uint32_t CMTWait::Add(const CMTBase& object) {
    return Add(object.Handle());
}

uint32_t CMTWait::Add(const MTHandle& handle) {
    CArrayLock lock(m_lock);
    if (m_count == m_handles.size())
        m_handles.resize(m_handles.size() + 2);
    m_handles[m_count] = handle;
    return m_count++;
}

void CMTWait::Remove(uint32_t index) {
    CArrayLock lock(m_lock);
    if (index >= m_count)
        return;
    // Closes the gap: removing index 0 from a, b, c leaves b, c, and the vacated third slot is
    // then reset to let go of its handle.
    std::move(m_handles.begin() + index + 1, m_handles.begin() + m_count, m_handles.begin() + index);
    m_handles[--m_count].reset();
}

void CMTWait::Clear() {
    CArrayLock lock(m_lock);
    m_handles.clear();
    m_handles.resize(InitialCapacity);
    m_count = 0;
}

uint32_t CMTWait::Wait(bool waitAll, uint32_t milliseconds) const {
    // Passes m_count and not the array's size, because the spare slots are null and would fail the
    // wait.
    return MTWaitForObjects(m_handles.data(), m_count, waitAll, milliseconds);
}

uint32_t CMTWait::WaitEx(bool waitAll, uint32_t milliseconds, bool) const {
    return Wait(waitAll, milliseconds);
}

// The input mask is ignored, so only the handles can end this wait.
uint32_t CMTWait::MsgWait(bool waitAll, uint32_t milliseconds, uint32_t) const {
    return Wait(waitAll, milliseconds);
}
