#pragma once

#include "TQCatFile.h"
#include "TQFileDescriptor.h"

#include <cstdint>
#include <vector>

// One reference image of a result set with the files that matched it.
struct STQResultSetEntry {
    struct SMatch {
        uint32_t Oid = 0;
        uint32_t FolderOid = 0;
        double Score = 0.0; // 0 to 100, 100 = full match
    };

    uint32_t Number = 0; // 1, 2, 3 ... in the order of the originals
    STQFileDescriptor Original;
    CTQCatFile File; // the catalog record of the original
    std::vector<SMatch> Matches;
};

using STQRSEntry = STQResultSetEntry::SMatch;
