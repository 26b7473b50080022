#pragma once

#include "LBitmap.h"

#include <cstdint>

// Slanting a kit bitmap.
class LBitmapShear {
public:
    // Slants the bitmap by hundredths of a degree (-4500..4500): horizontally row y moves
    // right by y * tan(angle), vertically column x moves down by x * tan(angle), each by
    // whole pixels; the canvas grows to hold every moved line and the corners left empty
    // take `fill` (a COLORREF: red in the lowest byte). The region is freed; palette and
    // 16-bit bitmaps come back with 24 bits. A failure leaves the bitmap as it was.
    static int Shear(LBitmap& bitmap, int hundredths, bool horizontal, uint32_t fill);
};
