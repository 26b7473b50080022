#pragma once

#include "ImgImage.h"

#include <QByteArray>
#include <QImage>

// The Windows device-independent bitmap forms of an image, for callers that hand
// pixels on in that form. Grey 16-bit images become 8-bit grey, 48-bit ones 24-bit.
class CImgDib {
public:
    static constexpr int kHeaderSize = 40;

    // A packed DIB: the 40-byte header, the colour table up to 8 bpp, then the rows
    // bottom-up, each padded with zeros to 4 bytes.
    static QByteArray Packed(const CImgImage& image);
    // The header and colour table of the pixels DisplayPixels gives (top-down rows).
    static QByteArray Info(const CImgImage& image);
    // Pixels at 8, 24 or 32 bpp: the image's own buffer when it has one of these depths
    // (no copy), else a conversion.
    static QImage DisplayPixels(const CImgImage& image);
    // 48-bit images as 16-bit B,G,R rows padded to 4 bytes, top-down; empty otherwise.
    static QByteArray Bits16(const CImgImage& image);
    // Bytes of one DIB row of a width and depth.
    static qsizetype Stride(int width, int bitsPerPixel) {
        return ((qsizetype(width) * bitsPerPixel + 31) / 32) * 4;
    }
};
