/*
 * Resets, reads and writes a color selection whose grid travels as one raw byte block behind its
 * length, so Load and Store must agree on GridBytes.
 */
#include "SelColor.h"

#include "TQFile.h"

void SSelColor::Reset() {
    SSelCoreData::Reset();
    Mode = 0;
    Tolerance = 50;
    // Fills groups of four bytes: indexes 0, 1 and 2 get 255, index 3 gets 0.
    for (size_t i = 0; i < Grid.size(); ++i)
        Grid[i] = i % 4 == 3 ? 0 : 255;
}

void SSelColor::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    uint32_t length = 0;
    *stream >> Mode >> Tolerance >> length;
    stream->Read(Grid.data(), GridBytes);
}

void SSelColor::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SDC");
    *stream << Mode << Tolerance << GridBytes;
    stream->Write(Grid.data(), GridBytes);
}
