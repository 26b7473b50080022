#pragma once

#include "ImgEncoder.h"

// GIF89a (codes 66 interlaced, 67) of 8-bit palette or grey images.
class CImgGifEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
