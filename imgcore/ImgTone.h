#pragma once

#include "ImgStatus.h"

#include <QImage>
#include <array>

// The tone operations. Values on the 8-bit scale act on 16-bit samples times 257, so an
// operation means the same at every depth; a zero adjustment leaves the bytes as they
// are. Grey pixels become colour (24 or 48 bits) only where an operation treats the
// channels differently. Alpha and padding samples stay. Pixels are in a layout of
// CImgLayout; rows spread over threads (0 = as many as the machine has).
class CImgTone {
public:
    // Hue in degrees (±180), saturation and value in percent (±100).
    static EImgStatus AdjustHsv(QImage& pixels, int hue, int saturation, int value,
                                int threads = 0);
    // Added to each channel (±255).
    static EImgStatus AdjustRgb(QImage& pixels, int red, int green, int blue, int threads = 0);
    // Each sample on 0..1 raised to the exponent (above 0).
    static EImgStatus Gamma(QImage& pixels, double exponent, int threads = 0);
    // ±100: -100 flattens to mid grey, +100 doubles the distance from it.
    static EImgStatus Contrast(QImage& pixels, int amount, int threads = 0);
    // ±100: adds that percentage of white.
    static EImgStatus Brightness(QImage& pixels, int amount, int threads = 0);
    // Stretches the darkest and lightest samples to black and white, leaving out clip
    // percent of the samples at each end: one stretch for all channels (contrast) or
    // one per channel (levels).
    static EImgStatus AutoContrast(QImage& pixels, double clipPercent, int threads = 0);
    static EImgStatus AutoLevel(QImage& pixels, double clipPercent, int threads = 0);
    // Black, mid and white of red, green and blue on 0..255; mid is the input level that
    // becomes 128, so (0, 128, 255) leaves a channel as it is.
    static EImgStatus Levels(QImage& pixels, const std::array<int, 9>& levels, int threads = 0);
    // Every pixel becomes its grey (0.299 R + 0.587 G + 0.114 B) at the pixels' depth.
    static EImgStatus GreyInPlace(QImage& pixels, int threads = 0);
    // 8-bit grey (16-bit from 16-bit samples) of the pixels; null when out of memory.
    static QImage Grey(const QImage& pixels);
};
