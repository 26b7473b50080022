#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <QByteArray>
#include <array>
#include <cstdint>

// Raw samples, channel planes, the histogram and single pixels of an image. Samples are
// at the image's own depth (8-bit, or 16-bit little-endian from 16-bit images), rows
// top-down without padding; grey is one sample per pixel, colour is B, G, R.
class CImgChannels {
public:
    // The raw samples (32-bit pixels give B, G, R; their alpha is the mask's).
    static QByteArray Samples(const CImgImage& image);
    // An image of raw samples: 8-bit or 16-bit, grey or colour. Buffers shorter than
    // width x height x the sample size are refused.
    static EImgStatus FromSamples(const uint8_t* data, qsizetype size, int width, int height,
                                  bool grey, bool sixteen, CImgImage& out);
    // The planes of red, green and blue (one per channel; a grey image gives its grey
    // three times) and the mask (one byte per pixel, 255 without one). Null outputs are
    // skipped.
    static EImgStatus Planes(const CImgImage& image, QByteArray* red, QByteArray* green,
                             QByteArray* blue, QByteArray* alpha);
    // The image from planes of its size: 8-bit planes give 24 bits, 16-bit ones 48 bits;
    // a missing plane keeps that channel of the image; alpha becomes the mask.
    static EImgStatus LoadPlanes(CImgImage& image, const QByteArray* red, const QByteArray* green,
                                 const QByteArray* blue, const QByteArray* alpha, bool sixteen);
    // Counts of each 8-bit value (16-bit samples rounded to 8 bits) of luminance, red,
    // green and blue, leaving out pixels whose mask is 0.
    using Counts = std::array<uint32_t, 256>;
    static EImgStatus Histogram(const CImgImage& image, Counts* luminance, Counts* red,
                                Counts* green, Counts* blue);
    // Inks of 8-bit B, G, R pixels by the plain formula a CMYK file without a profile is
    // read with: black takes what the brightest channel leaves, the inks the rest, so
    // reading back gives each channel within one level.
    static void BgrToCmyk(const uint8_t* bgr, uint8_t* cmyk, int pixels);
    // The 8-bit red, green and blue of a pixel.
    static EImgStatus Pixel(const CImgImage& image, int x, int y, int& red, int& green, int& blue);
};
