#pragma once

#include "ImgEncoder.h"

// TGA (codes 17 RLE, 16 plain), bottom-up: 8-bit palette images as types 9/1, grey
// as 11/3, 24 and 32 bits as 10/2; run-length packets never cross a row.
class CImgTgaEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
