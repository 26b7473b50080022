#pragma once

#include "ImgEncoder.h"

// BMP (code 2): 24-bit, bottom-up, rows padded to four bytes.
class CImgBmpEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
