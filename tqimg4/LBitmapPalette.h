#pragma once

#include "LBitmap.h"

// The palette depths of kit bitmaps: 1, 2, 4 and 8 bits, whose pixels index a table of
// exactly 2^bits colours, made with a palette and dithering of choice.
class LBitmapPalette {
public:
    // Fixed: 1 bit black and white, 2 bits four greys, 4 bits the sixteen basic colours,
    // 8 bits 3-3-2 levels of red, green and blue. Web: the 6 x 6 x 6 cube of the levels
    // 0, 51 .. 255 (8 bits; below that the fixed palette). Optimised: a median cut of the
    // image's colours. Without a palette flag the palette is the fixed one.
    enum EFlags : int {
        FixedPalette = 0x1,
        OptimizedPalette = 0x2,
        WebPalette = 0x40,
        FloydSteinberg = 0x10000,
    };

    // To 1, 2, 4 or 8 bits with the palette and dithering of `flags` (8 bits make a
    // palette bitmap, not grey), or to 16, 24 or 32 bits in the colour order as
    // LBitmap::ColorRes does (flags unused). The region is freed; a failure leaves the
    // bitmap as it was.
    static int ColorRes(LBitmap& bitmap, int bitsPerPixel, int colorOrder, int flags);
};
