/*
 * Resets, reads and writes a mask selection, whose mask is one raw block of MaskBytes behind its
 * length.
 */
#include "SelMask.h"

#include "TQFile.h"

void SSelMask::Reset() {
    SSelCoreData::Reset();
    Mode = 0;
    // The default mask has each cell set to 1, not cleared.
    Mask.fill(1);
}

void SSelMask::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    uint32_t length = 0;
    *stream >> Mode >> length;
    stream->Read(Mask.data(), MaskBytes);
}

void SSelMask::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SMA");
    *stream << Mode << MaskBytes;
    stream->Write(Mask.data(), MaskBytes);
}
