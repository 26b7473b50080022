#pragma once

#include "ImgStatus.h"

#include <QImage>
#include <cstdint>

// Where the samples of one pixel lie in the layouts of the imaging core: grey (one
// sample) or colour (three samples, with alpha or padding after them in 32- and 48-bit
// rows), 8- or 16-bit samples.
struct SImgLayout {
    int sampleBytes = 1; // 1 or 2
    int step = 1;        // samples per pixel
    int colours = 1;     // 1 grey, 3 colour
    int red = 0;         // sample index of each colour within a pixel
    int green = 0;
    int blue = 0;
    bool valid = false;

    int Max() const { return sampleBytes == 1 ? 255 : 65535; }
    // The 8-bit scale of a value given on 0..255.
    int Scale(int value8) const { return sampleBytes == 1 ? value8 : value8 * 257; }
};

class CImgLayout {
public:
    static SImgLayout Of(QImage::Format format);
    // Pixels in a layout the pixel operations work on: indexed images become 24-bit
    // colour (32-bit when their palette has transparency); the other layouts stay.
    static QImage Workable(const QImage& pixels);
    // Ok for pixels in one of the layouts, Unsupported otherwise.
    static EImgStatus Check(const QImage& pixels);
    // Calls fn(sample, layout) with a value of the pixels' sample type (uint8_t or
    // uint16_t) when they are in one of the layouts and not empty.
    template <typename Fn> static EImgStatus Dispatch(const QImage& pixels, Fn fn) {
        const SImgLayout l = Of(pixels.format());
        if (!l.valid)
            return EImgStatus::Unsupported;
        if (pixels.isNull())
            return EImgStatus::Ok;
        if (l.sampleBytes == 1)
            fn(uint8_t(), l);
        else
            fn(uint16_t(), l);
        return EImgStatus::Ok;
    }
};
