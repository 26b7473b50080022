#pragma once

#include "ImgEncoder.h"

// PNG (codes 11, 12 interlaced) of every depth the core keeps: 8-bit palette or grey,
// 16-bit grey, 24, 32 with alpha, 48. EXIF in eXIf, XMP in iTXt, ICC in iCCP.
class CImgPngEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
