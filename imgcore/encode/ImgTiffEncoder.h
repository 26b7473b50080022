#pragma once

#include "ImgEncoder.h"

// TIFF (codes 18 none, 27 PackBits, 24 LZW, 54 Deflate) of every depth the core keeps:
// 8-bit palette or grey, 16-bit grey, 24, 32 with unassociated alpha, 48. ICC, XMP and
// IPTC in their tags, EXIF in the image's directory and its EXIF and GPS directories. libtiff seeks while it writes, so the file is made in memory.
class CImgTiffEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
