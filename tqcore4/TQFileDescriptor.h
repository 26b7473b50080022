#pragma once

#include "TQURI.h"

#include <cstdint>

// A reference file of a selection run: in the database (Oid set) or outside it (Oid 0,
// known by its address).
struct STQFileDescriptor {
    uint32_t Oid = 0;
    uint32_t FolderOid = 0;
    CTQURI URI;
};
