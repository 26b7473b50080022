#pragma once

#include "TQEngineNotification.h"

#include <cstdint>

// A document engine notification as a thumbnail view receives it with update hint 3: the
// area (13 database changes, 72 property database), the code within it, the object it
// concerns (a file or a category OID) and the sender's data pointer, valid only while the
// notification is handled.
struct SThumbEngineEvent {
    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Data1 = 0;
    uintptr_t Data2 = 0;

    static SThumbEngineEvent From(const STQEngineNotification& record) {
        return {record.Code, record.Value1, record.Value2, reinterpret_cast<uintptr_t>(record.Data)};
    }
    // The same from the document's hint object, which carries them as Class, Code, Id and
    // Param.
    template <class Hint>
    static SThumbEngineEvent FromHint(const Hint& hint) {
        return {uint32_t(hint.Class), uint32_t(hint.Code), hint.Id, hint.Param};
    }
};
