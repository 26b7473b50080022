#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

// Changes an image's depth either way. 24 -> 8 is a median cut without dithering (grey
// images become Grayscale8), 48 -> 24 takes round(v / 257), 32 -> 24 keeps the alpha
// as the alpha plane; 8/16/24 -> 32 takes the alpha plane back when there is one.
class CImgDepth {
public:
    static EImgStatus Convert(const CImgImage& source, int bitsPerPixel, CImgImage& out);
    // The source's pixels in the layout of the target's pixels (of the target's depth).
    static QImage PixelsLike(const CImgImage& target, const CImgImage& source);
    // The median-cut palette image of colour pixels (at most 256 colours).
    static QImage MedianCut(const QImage& pixels);
    // The same with at most maxColors colours (1..256; others are held to that range).
    static QImage MedianCut(const QImage& pixels, int maxColors);
};
