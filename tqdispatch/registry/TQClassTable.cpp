/*
 * Keeps the registered classes in one list guarded by a recursive lock, which stays held while a
 * creator runs so that the creator can call back into the table. A ProgID is first turned into a
 * class id, and creation then goes by that id; a singleton's object is stored in its entry at the
 * first request.
 */
#include "TQClassTable.h"

#include <algorithm>

CTQClassTable& CTQClassTable::Instance() {
    static CTQClassTable table;
    return table;
}

CTQClassTable::SEntry* CTQClassTable::Find(const QUuid& classId) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const SEntry& entry) { return entry.Class.ClassId == classId; });
    return found == m_entries.end() ? nullptr : &*found;
}

int32_t CTQClassTable::Register(const SClass& entry) {
    const std::lock_guard guard(m_lock);
    if (Find(entry.ClassId))
        return CO_E_OBJISREG;
    m_entries.push_back(SEntry{entry, nullptr});
    return S_OK;
}

bool CTQClassTable::Revoke(const QUuid& classId) {
    // Declared before the guard and so destroyed after it: the table's reference is dropped with
    // the lock already released.
    Object released;
    const std::lock_guard guard(m_lock);
    SEntry* entry = Find(classId);
    if (!entry)
        return false;
    // The singleton goes after the table is consistent again: its destructor may call in.
    released = std::move(entry->Shared);
    m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
    return true;
}

QUuid CTQClassTable::ClassIdFromProgId(const QString& progId) const {
    const std::lock_guard guard(m_lock);
    // Register refuses only a repeated class id, so when two classes share a ProgID the one
    // registered first is found.
    for (const SEntry& entry : m_entries)
        if (progId.compare(entry.Class.ProgId, Qt::CaseInsensitive) == 0 ||
            progId.compare(entry.Class.VersionIndependentProgId, Qt::CaseInsensitive) == 0)
            return entry.Class.ClassId;
    return {};
}

int32_t CTQClassTable::CreateInstance(const QUuid& classId, Object& object) {
    object.reset();
    const std::lock_guard guard(m_lock);
    SEntry* entry = Find(classId);
    if (!entry)
        return REGDB_E_CLASSNOTREG;
    if (entry->Class.Singleton && entry->Shared) {
        object = entry->Shared;
        return S_OK;
    }
    const bool singleton = entry->Class.Singleton;
    // Copied out of the entry, because a creator that registers a class can make the vector move
    // its entries and leave the pointer dangling.
    const Creator create = entry->Class.Create;
    Object made = create ? create() : nullptr;
    if (!made)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The creator may have registered or revoked classes: find the entry again.
    if (singleton)
        if (SEntry* again = Find(classId))
            again->Shared = made;
    object = std::move(made);
    return S_OK;
}

int32_t CTQClassTable::CreateInstance(const QString& progId, Object& object) {
    object.reset();
    // The lock is released between the two steps; a class revoked in between gives
    // REGDB_E_CLASSNOTREG.
    const QUuid classId = ClassIdFromProgId(progId);
    if (classId.isNull())
        return CO_E_CLASSSTRING;
    return CreateInstance(classId, object);
}
