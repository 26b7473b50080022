/*
 * Resets, reads and writes a file format selection; the format set streams itself through its own
 * operators, ahead of the two mode fields, in Load and Store alike.
 */
#include "SelFileFormat.h"

#include "TQFile.h"

void SSelFileFormat::Reset() {
    SSelCoreData::Reset();
    Formats.Reset();
    Mode = 1;
    ColorFormatRule = 1;
}

void SSelFileFormat::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    *stream >> Formats >> Mode >> ColorFormatRule;
}

void SSelFileFormat::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SFF");
    *stream << Formats << Mode << ColorFormatRule;
}
