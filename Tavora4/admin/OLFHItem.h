#pragma once

#include "TQResultCodes.h"
#include "TQURI.h"

#include <QString>
#include <cstdint>

// One file in a run of the off-line file handler: where the file is, what stands in for
// it, whether it could be reached, and the medium its folder lies on. A value type: the
// handler keeps copies in its list and hands one at a time to the per-file operation.
struct SOLFHItem {
    // The file can be used now.
    static constexpr uint32_t FlagUsable = 1;
    static constexpr uint32_t FlagUnreachable = 4;
    // A local copy stands in for the file (set together with FlagUsable).
    static constexpr uint32_t FlagCopy = 8;
    static constexpr uint32_t FlagWaitsForMedium = 16;
    static constexpr uint32_t FlagFailed = 32;
    // The copy is the document's off-line cache image, which stays in place.
    static constexpr uint32_t FlagCacheImage = 64;

    uint32_t Flags = 0;
    uint32_t File = 0;
    CTQURI Address;
    CTQURI CopyAddress;
    uint32_t Availability = TQErr::Ok;
    uint32_t Folder = 0;
    QString MediaID;
    QString MediaSerial;
    QString FolderName;
    bool MayBeOffline = false;

    // The address to work on: the stand-in copy when there is one.
    const CTQURI& UsableAddress() const { return CopyAddress.AsString().isEmpty() ? Address : CopyAddress; }
    // Only the handler's own temporary copies are ever deleted; a cache image stays.
    bool IsTemporaryCopy() const { return (Flags & FlagCopy) && !(Flags & FlagCacheImage); }
};
