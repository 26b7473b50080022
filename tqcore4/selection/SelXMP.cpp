/*
 * Resets, reads and writes an XMP selection by tag or query, whose stream gained one field each in
 * versions 2 and 3.
 */
#include "SelXMP.h"

#include "TQFile.h"

void SSelXMP::Reset() {
    SSelCoreData::Reset();
    UseTag = 0;
    TagIndex = 0;
    Tag.clear();
    Query.clear();
    RegularExpression = 0;
    Invert = 0;
}

void SSelXMP::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> UseTag >> TagIndex >> Tag >> Query;
    RegularExpression = 0;
    Invert = 0;
    // The two tests add up: version 3 data passes both, version 2 only this one, and version 1
    // keeps both zeros.
    if (version >= 2)
        *stream >> RegularExpression;
    if (version >= 3)
        *stream >> Invert;
}

void SSelXMP::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDXM");
    *stream << UseTag << TagIndex << Tag << Query << RegularExpression << Invert;
}
