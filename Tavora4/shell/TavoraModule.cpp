/*
 * Describes the automation classes and enters them in the process's class table or takes them out
 * again. ObjectMap is indexed by Class, so its rows must keep the order of the enum. Creators have
 * to be set before RegisterClassObjects passes them on, and m_nRegistered tells both registering
 * and revoking how far the table is filled.
 */
#include "shell/TavoraModule.h"

CTavoraModule& CTavoraModule::Instance() {
    static CTavoraModule module;
    return module;
}

const std::array<CTavoraModule::SObjectMapEntry, CTavoraModule::ClassCount>& CTavoraModule::ObjectMap() {
    static const std::array<SObjectMapEntry, ClassCount> map = {{
        {"Application", QUuid(u"{BA88101E-C83E-11D4-96E5-0000B45FD159}"_qs), 1714, true},
        {"TQBitmap", QUuid(u"{039FAEC0-D789-11D4-970F-0000B45FD159}"_qs), 1741, false},
        {"TQFont", QUuid(u"{F691F5F1-E143-11D4-9728-0000B45FD159}"_qs), 1744, false},
        {"IPTCStream", QUuid(u"{3D0A6DD2-5023-11D5-988A-000000000000}"_qs), 1746, false},
        {"TQSave4Web", QUuid(u"{FC6AF797-432A-4A24-BDEB-9D58E9F8E7F8}"_qs), 1751, false},
    }};
    return map;
}

QString CTavoraModule::ProgId(Class cls, bool versioned) {
    return u"Tavora."_qs + QLatin1String(ObjectMap()[cls].coclass) + (versioned ? u".1"_qs : QString());
}

void CTavoraModule::SetCreator(Class cls, CTQClassTable::Creator creator) { m_creators[cls] = std::move(creator); }

int32_t CTavoraModule::RegisterClassObjects() {
    CTQClassTable& table = CTQClassTable::Instance();
    // Continues after the last success: if the third class failed, m_nRegistered is 2 and another
    // call starts with that class.
    for (int i = m_nRegistered; i < ClassCount; ++i) {
        const Class cls = Class(i);
        const SObjectMapEntry& entry = ObjectMap()[cls];
        const int32_t result =
            table.Register({entry.classId, ProgId(cls, true), ProgId(cls, false), m_creators[cls], entry.singleton});
        if (result < 0)
            return result;
        m_nRegistered = i + 1;
    }
    return CTQClassTable::S_OK;
}

void CTavoraModule::RevokeClassObjects() {
    // Revokes in reverse order and counts down to 0, so a second call does nothing.
    for (; m_nRegistered > 0; --m_nRegistered)
        CTQClassTable::Instance().Revoke(ObjectMap()[m_nRegistered - 1].classId);
}
