#pragma once

#include "LBitmap.h"

#include <cstdint>

// The kit's red eye removal. With S = r + g + b of a pixel, the pixel counts as red when
//     765 * (r - max(g, b)) > threshold * S          (threshold 0..255)
// and then takes `color` (a COLORREF: red in the lowest byte) at its own lightness shifted
// by `lightness` percent (-100..100): with S' = S * (100 + lightness) / 100, truncated and
// held at 765, and C = the sum of the colour's channels, each channel c becomes
// c * S' / C, truncated and held at 255 (S' / 3 in every channel for black). Other
// pixels, the pixels outside the bitmap's region and grey bitmaps stay as they are; the
// bitmap keeps its layout, region and resolution.
class LBitmapRedEye {
public:
    // Success, NoBitmap, or InvalidParameter outside the ranges (the bitmap unchanged).
    static int Remove(LBitmap& bitmap, uint32_t color, int threshold, int lightness);
};
