/*
 * Resets, reads and writes a file name selection, and derives NeedsOriginals from Mode on both
 * paths.
 */
#include "SelFileName.h"

#include "TQFile.h"

void SSelFileName::Reset() {
    SSelCoreData::Reset();
    Mode = 0;
    Pattern.clear();
    Negate = 0;
}

void SSelFileName::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> Mode >> Pattern;
    Negate = 0;
    if (version >= 2)
        *stream >> Negate;
    // Replaces whatever the common block held, so it must follow that load.
    NeedsOriginals = Mode == 0 || Mode == 1;
}

void SSelFileName::Store(CTQFile* stream, bool withCommon) {
    // Must precede the common store, which writes this flag.
    NeedsOriginals = Mode < 2;
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SFN");
    *stream << Mode << Pattern << Negate;
}
