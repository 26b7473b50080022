#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <QString>

// The facts of a file (sizes, format, metadata) read from as little of it as its type
// allows: heads of growing length for the types whose facts stand at their start, the
// whole file for the others. Every call that tells facts of a file without loading it
// reads them here.
class CPIPFileFacts {
public:
    // Without `metadata` the blocks (EXIF, IPTC, XMP, ICC) may be passed over.
    static EImgStatus Read(const QString& path, int page, bool metadata, SImgFileFacts& facts);
    // The facts with every block, the EXIF block of a TIFF-based file too, which its
    // decoder does not give.
    static EImgStatus ReadWithExif(const QString& path, int page, SImgFileFacts& facts);
};
