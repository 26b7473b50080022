#pragma once

#include <QString>
#include <cstdint>

class TQDocument;

// What a document's hint is about, handed to its views beside the hint number: for an
// engine change its class and code, the object's OID, the change's data pointer and text;
// for the result history whether the entry is persistent (Code 1) and its id. Valid only
// during the update; the pointers are the sender's.
struct CDocHint {
    int32_t Class = 0;
    int32_t Code = 0;
    uint32_t Id = 0;
    uintptr_t Param = 0;
    const QString* Text = nullptr;
    TQDocument* Document = nullptr;
};
