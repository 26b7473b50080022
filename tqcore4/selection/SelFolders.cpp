/*
 * Resets, reads and writes a folder selection; Mode was appended to the stream in version 2, so
 * Load reads it last and only when present.
 */
#include "SelFolders.h"

#include "TQFile.h"

void SSelFolders::Reset() {
    SSelCoreData::Reset();
    Folders.clear();
    Operator = 0;
    IncludeSubFolders = false;
    Mode = 0;
}

void SSelFolders::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> Folders >> Operator >> IncludeSubFolders;
    // The first version knew only the listed folders.
    Mode = 1;
    // Older data keeps the 1 set above, which differs from the 0 that Reset gives.
    if (version >= 2)
        *stream >> Mode;
}

void SSelFolders::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SFL");
    *stream << Folders << Operator << IncludeSubFolders << Mode;
}
