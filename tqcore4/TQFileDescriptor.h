#pragma once

#include "TQURI.h"

#include <cstdint>

// A reference file of a selection run: in the database (Oid set) or outside it (Oid 0,
// known by its address).
struct STQFileDescriptor {
    STQFileDescriptor() = default;
    STQFileDescriptor(uint32_t oid, uint32_t folderOid) : Oid(oid), FolderOid(folderOid) {}
    STQFileDescriptor(uint32_t oid, uint32_t folderOid, const CTQURI& uri)
        : Oid(oid), FolderOid(folderOid), URI(uri) {}
    // A file known only by its address.
    explicit STQFileDescriptor(const CTQURI& uri) : URI(uri) {}

    void Clear() {
        Oid = 0;
        FolderOid = 0;
        URI = CTQURI();
    }
    // Names no file: neither an OID nor an address. The folder alone names none.
    bool IsEmpty() const { return Oid == 0 && URI.AsString().isEmpty(); }

    uint32_t Oid = 0;
    uint32_t FolderOid = 0;
    CTQURI URI;
};
