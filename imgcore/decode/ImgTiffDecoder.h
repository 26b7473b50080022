#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// TIFF through libtiff, read through client callbacks over the file's bytes (never
// mapped) with libtiff's own allocation limit. Pages are the directories that are no
// reduced-resolution copies; a thumbnail load takes the smallest such copy that covers
// the box; without one, grey, RGB and CMYK pages are box-reduced strip by strip while
// they are read. 8- and 16-bit grey, RGB, CMYK and palette images keep their depth,
// strips or tiles; every other kind goes through libtiff's RGBA conversion.
class CImgTiffDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
