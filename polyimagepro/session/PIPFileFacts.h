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
    static EImgStatus Read(const QString& path, int page, SImgFileFacts& facts);
    // The same with the EXIF block of a TIFF-based file, which its decoder does not give.
    static EImgStatus ReadWithExif(const QString& path, int page, SImgFileFacts& facts);
};
