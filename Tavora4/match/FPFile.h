#pragma once

#include "TQURI.h"

#include <QString>
#include <cstdint>

// One file of a copy, move, delete or replace operation of the file processor.
struct SFPFile {
    SFPFile() = default;
    // The originals list passes (OID, URI, the serial of the file's medium or an empty
    // text, false, 0); only the processor makes buddies.
    SFPFile(uint32_t oid, const CTQURI& uri, const QString& medium, bool buddy, uint32_t masterOid)
        : OID(oid), URI(uri), IsBuddy(buddy), MasterOID(masterOid), Medium(medium) {}

    // 0 when the catalog does not hold the file.
    uint32_t OID = 0;
    CTQURI URI;
    // A file the processor added because it belongs to another file of the operation.
    bool IsBuddy = false;
    // The file a buddy belongs to; 0 for any other file.
    uint32_t MasterOID = 0;
    // The serial-number text of the medium that holds the file; empty when not known.
    QString Medium;

    // The medium does not count: one file seen from two media texts is still one file.
    bool operator==(const SFPFile& other) const {
        return OID == other.OID && URI == other.URI && IsBuddy == other.IsBuddy && MasterOID == other.MasterOID;
    }
};
