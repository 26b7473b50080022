#pragma once

#include "MTBase.h"
#include "MTMutex.h"

#include <cstdint>
#include <vector>

// Collects handles and waits on them together. It does not own the objects: their
// wrappers close them. Handles must not be added or removed while another thread waits
// on the same collection.
class CMTWait {
public:
    CMTWait();
    CMTWait(const CMTWait&) = delete;
    CMTWait& operator=(const CMTWait&) = delete;
    virtual ~CMTWait() = default;

    // The index of the new entry; the array grows by 2 when full.
    uint32_t Add(const CMTBase& object);
    uint32_t Add(const MTHandle& handle);
    // Moves the entries behind index one place forward; index must be below Count().
    void Remove(uint32_t index);
    // Back to capacity 2 and no entries.
    void Clear();

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return uint32_t(m_handles.size()); }
    const MTHandle& At(uint32_t index) const { return m_handles[index]; }

    // The platform's multiple-object wait on the first Count() handles.
    uint32_t Wait(bool waitAll, uint32_t milliseconds) const;
    // There are no alerts and no window input here: both wait as Wait does.
    uint32_t WaitEx(bool waitAll, uint32_t milliseconds, bool alertable) const;
    uint32_t MsgWait(bool waitAll, uint32_t milliseconds, uint32_t wakeMask) const;

private:
    std::vector<MTHandle> m_handles;
    uint32_t m_count = 0;
    CMTMutex m_lock;
};
