#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// TGA of our own: colour-mapped, true-colour (15/16/24/32-bit) and grey images, plain
// or run-length encoded, in any of the four row and column orders. The file has no
// signature; its header is checked field by field instead.
class CImgTgaDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
