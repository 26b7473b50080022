/*
 * Resets, reads and writes a file size selection, with the maximum ahead of the minimum in the
 * stream.
 */
#include "SelFileSize.h"

#include "TQFile.h"

void SSelFileSize::Reset() {
    SSelCoreData::Reset();
    // 100 x 1024 x 1024 KB, which makes the default upper limit 100 GB.
    MaxSizeKB = 104857600;
    MinSizeKB = 0;
    Tolerance = 10;
    Mode = 0;
}

void SSelFileSize::Load(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Load(stream, true);
    LoadOwnHeader(*stream);
    *stream >> MaxSizeKB >> MinSizeKB >> Tolerance >> Mode;
}

void SSelFileSize::Store(CTQFile* stream, bool withCommon) {
    if (withCommon)
        SSelCoreData::Store(stream, true);
    StoreOwnHeader(*stream, OwnVersion, u"SFS");
    *stream << MaxSizeKB << MinSizeKB << Tolerance << Mode;
}
