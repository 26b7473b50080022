#pragma once

#include "TQBase.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The creatable classes of this process: scripts create objects by ProgID or class id
// through it. One table per process (the library is shared), as the class registration
// of the automation module is.
class CTQClassTable {
public:
    // Results in the codes scripts see.
    static constexpr int32_t S_OK = 0;
    static constexpr int32_t CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111);
    static constexpr int32_t REGDB_E_CLASSNOTREG = int32_t(0x80040154);
    static constexpr int32_t CO_E_CLASSSTRING = int32_t(0x800401F3);
    static constexpr int32_t CO_E_OBJISREG = int32_t(0x800401FC);

    using Object = std::shared_ptr<CTQBase>;
    // Makes a new object; an empty creator, or one that gives null, makes none.
    using Creator = std::function<Object()>;

    struct SClass {
        QUuid ClassId;
        QString ProgId;
        QString VersionIndependentProgId;
        Creator Create;
        // Every request gets the one object made at the first.
        bool Singleton = false;
    };

    static CTQClassTable& Instance();

    // CO_E_OBJISREG when the class id is registered already.
    int32_t Register(const SClass& entry);
    // Forgets the class and a singleton's object; false when it was not registered.
    bool Revoke(const QUuid& classId);
    // The class id of a versioned or version-independent ProgID, compared without case
    // as class names are; null when none is registered.
    QUuid ClassIdFromProgId(const QString& progId) const;

    int32_t CreateInstance(const QUuid& classId, Object& object);
    // CO_E_CLASSSTRING for a ProgID that no registered class has.
    int32_t CreateInstance(const QString& progId, Object& object);

private:
    struct SEntry {
        SClass Class;
        Object Shared;
    };
    SEntry* Find(const QUuid& classId);

    mutable std::recursive_mutex m_lock;
    std::vector<SEntry> m_entries;
};
