// The numbered settings of store 9. They take no engine lock, so callers may use them from
// any thread; the table's own mutex keeps them apart from the template flush.
#include "TQEngine.h"

#include "KSBlob.h"
#include "TQMemFile.h"

// The store's code 0 becomes true and any other code false, so a caller learns that saving failed
// but not why. The other setters and getters do the same.
bool CTQEngine::SetSetting(uint32_t number, const CTQMemFile& file, bool compress) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Set(number, file, compress) == 0;
}

bool CTQEngine::SetSetting(uint32_t number, const KSBlob& blob, bool compress) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Set(number, blob, compress) == 0;
}

// The length is in bytes of the raw data, which must stay readable until the call returns.
bool CTQEngine::SetSetting(uint32_t number, const void* data, uint32_t length, bool compress) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Set(number, data, length, compress) == 0;
}

bool CTQEngine::GetSetting(uint32_t number, CTQMemFile& file) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Get(number, file) == 0;
}

bool CTQEngine::GetSetting(uint32_t number, KSBlob& blob) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Get(number, blob) == 0;
}

// The buffer belongs to the caller and must have room for length bytes.
bool CTQEngine::GetSetting(uint32_t number, void* buffer, uint32_t length) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Get(number, buffer, length) == 0;
}

// HasOid already answers yes or no, so nothing is compared with 0. The lock is let go on return: a
// setting found here may be gone by the time a following GetSetting takes the lock again.
bool CTQEngine::HasSetting(uint32_t number) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].HasOid(number);
}

bool CTQEngine::DeleteSetting(uint32_t number) {
    std::lock_guard lock(m_settingsLock);
    return m_stores[StoreSettings].Delete(number) == 0;
}
