#pragma once

#include "KSPIP.h"
#include "PolyImagePro.h"

#include "ImgExifBlock.h"

#include <QImage>
#include <lcms2.h>

// Pixels and EXIF blocks of the colour tests.
namespace colourtest {

// The colour of a pixel of a 24-, 32- or 48-bit image (48 bits reduced to 8).
inline QRgb Pixel(KSPIP& image, int x, int y) {
    const uint8_t* bits = nullptr;
    const int bpp = image.BPP();
    const qsizetype stride = ((qsizetype(image.Width()) * bpp + 31) / 32) * 4;
    if (bpp == 48) {
        cGetBits16Ptr(image.Session(), &bits);
        const auto* p = reinterpret_cast<const uint16_t*>(bits + stride * y) + x * 3;
        return qRgb(p[2] / 257, p[1] / 257, p[0] / 257);
    }
    cGetBitsPtr(image.Session(), &bits);
    const uint8_t* p = bits + stride * y + x * (bpp / 8);
    return qRgb(p[2], p[1], p[0]);
}

inline QImage Filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB888) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image.convertToFormat(format);
}

struct SAdobeExif {
    QByteArray version = "0221";
    uint32_t colorSpace = 65535;
    QString interop = "r03";
    double white[2] = {0.313, 0.329};
};

// An EXIF block declaring the Adobe RGB values of the camera file system rule.
inline QByteArray AdobeExif(const SAdobeExif& e = {}) {
    CImgExifBlock block;
    block.SetBytes({EImgExifIfd::Exif, 0x9000}, CImgExifBlock::Undefined, e.version);
    block.SetInteger({EImgExifIfd::Exif, 0xA001}, CImgExifBlock::Short, e.colorSpace);
    block.SetText({EImgExifIfd::Interop, 0x0001}, e.interop);
    block.SetRationals({EImgExifIfd::Exif, 0xA500}, {2.2});
    block.SetRationals({EImgExifIfd::Main, 0x013E}, {e.white[0], e.white[1]});
    block.SetRationals({EImgExifIfd::Main, 0x013F}, {0.64, 0.33, 0.21, 0.71, 0.15, 0.06});
    return block.ToBytes();
}

inline QByteArray Bytes(const KSBlob& blob) {
    return QByteArray(reinterpret_cast<const char*>(blob.Buffer()), qsizetype(blob.Size()));
}

} // namespace colourtest
