/*
 * Resets, reads and writes the matching settings: algorithm, shape mode, weights and flags.
 */
#include "SelMatch.h"

#include "TQFile.h"

void SSelMatch::Reset() {
    SSelCoreData::Reset();
    Algorithm = 2;
    ShapeMode = 0;
    Weighting = 0;
    IntensityWeight = 30;
    ColorWeight = 25;
    FindMirrored = 0;
    HalfSampling = 0;
}

void SSelMatch::Load(CTQFile* stream, bool withCommon) {
    // Gives HalfSampling its 0 for data below version 2, which lacks the field. It also resets the
    // common fields, so with withCommon false they come out at their defaults, not at their former
    // values.
    Reset();
    if (withCommon)
        SSelCoreData::Load(stream, true);
    const uint16_t version = LoadOwnHeader(*stream);
    *stream >> Algorithm >> ShapeMode >> Weighting >> IntensityWeight >> ColorWeight >>
        FindMirrored;
    if (version >= 2)
        *stream >> HalfSampling;
}

void SSelMatch::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDMA");
    *stream << Algorithm << ShapeMode << Weighting << IntensityWeight << ColorWeight
            << FindMirrored << HalfSampling;
}
