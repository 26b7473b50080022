/*
 * Resets, reads and writes a selection by width, height and orientation, as a flat run of fields
 * behind the optional common block and the own header.
 */
#include "SelDimensions.h"

#include "TQFile.h"

void SSelDimensions::Reset() {
    SSelCoreData::Reset();
    Tolerance = 1000;
    MaxHeight = 32767;
    MinHeight = 0;
    MaxWidth = 32767;
    MinWidth = 0;
    Mode = 0;
    Orientation = 0;
    Sides = 0;
}

void SSelDimensions::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    *stream >> Tolerance >> MaxHeight >> MinHeight >> MaxWidth >> MinWidth >> Mode >>
        Orientation >> Sides;
}

// In the stream the maximum comes before the minimum and height before width; swapping two fields
// here without doing so in Load exchanges their values.
void SSelDimensions::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDM");
    *stream << Tolerance << MaxHeight << MinHeight << MaxWidth << MinWidth << Mode << Orientation
            << Sides;
}
