#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// BMP of our own: core and info headers up to version 5, 1/4/8-bit palettes, RLE4 and
// RLE8, 16/24/32-bit with or without bit fields. Palette images stay indexed; alpha
// bit fields give ARGB32.
class CImgBmpDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
    // The DIB of an icon entry (header, colour table, pixels, then the 1-bit AND mask;
    // the header's height counts both). A 32-bit entry keeps its alpha, unless every
    // alpha is 0; then, as for the other depths, the AND mask makes the transparency.
    static EImgStatus DecodeIconDib(const uchar* data, qsizetype size, CImgDecodeContext& context,
                                    CImgImage& out);
};
