#pragma once

#include "ImgImage.h"

// The transparency of an image as one byte per pixel (0 transparent, 255 opaque): the
// alpha of 32-bit pixels, the alpha plane of the other depths.
class CImgMask {
public:
    // Null when the image has none.
    static QImage Of(const CImgImage& image);
    // The alpha of ARGB32 pixels as a plane.
    static QImage OfPixels(const QImage& argb);
    // A Grayscale8 plane of the image's size; a null plane removes the mask (32-bit
    // pixels become opaque).
    static void Set(CImgImage& image, const QImage& plane);
};
