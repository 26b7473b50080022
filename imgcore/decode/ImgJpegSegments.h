#pragma once

#include "ImgImage.h"

#include <QByteArray>
#include <cstdint>

// The segments of a JPEG file before its first scan, walked in the bytes themselves:
// metadata comes out as slices of the file instead of through libjpeg's saved markers,
// which it copies byte by byte.
class CImgJpegSegments {
public:
    // The first EXIF block, the last XMP packet, the IPTC of the last Photoshop block and
    // the ICC profile (when its chunks are complete and consistent) into `facts`.
    static void ReadMetadata(const QByteArray& bytes, SImgFileFacts& facts);
};
