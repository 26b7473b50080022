/*
 * Resets, reads and writes a selection by distance from a position, which is kept both as numbers
 * and as text.
 */
#include "SelDistance.h"

#include "TQFile.h"

void SSelDistance::Reset() {
    Flags = FromOriginals;
    Longitude = 13.40628999999999;
    Latitude = 52.52426800000001;
    Altitude = 0.0;
    Unit = 0;
    Radius = 1.0;
    AltitudeTolerance = 1.0;
    // These repeat the numeric defaults above. Text and numbers are stored separately and Load
    // derives neither from the other, so a changed default has to be changed in both.
    LatitudeText = u"52.52426800000001"_qs;
    LongitudeText = u"13.40628999999999"_qs;
    AltitudeText = u"0"_qs;
}

void SSelDistance::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    *stream >> Flags >> Longitude >> Latitude >> Altitude >> Unit >> Radius >> AltitudeTolerance >>
        LatitudeText >> LongitudeText >> AltitudeText;
}

// Longitude precedes latitude among the numbers, but latitude comes first among the texts.
void SSelDistance::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDDI");
    *stream << Flags << Longitude << Latitude << Altitude << Unit << Radius << AltitudeTolerance
            << LatitudeText << LongitudeText << AltitudeText;
}
