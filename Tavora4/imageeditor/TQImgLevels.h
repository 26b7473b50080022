#pragma once

#include "LBitmap.h"

#include <optional>

// Black, mid and white point: the levels of an image's lightness between its black and
// white point are stretched over the full range, the mid point setting the slope. The
// black and white point dialog previews it and the editor's command applies it; both go
// through these functions.
class CTQImgLevels {
public:
    using Table = LBitmap::RemapTable;

    // The 256-bin histogram of the bitmap's lightness plane (hue, lightness, saturation).
    static int LightnessHistogram(const LBitmap& bitmap, LBitmap::Histogram& counts);
    // The table for black, mid and white in percent over a lightness histogram; none when
    // the setting changes nothing (0, 50, 100), the white point is not above the black
    // point, or the effective spread between them within the histogram is below two levels
    // (it would divide by zero). Entries are levels, 0..255.
    static std::optional<Table> MakeTable(const LBitmap::Histogram& lightness, int black, int mid,
                                          int white);
    // Maps the bitmap's lightness plane through the table and joins the planes again.
    static int Remap(LBitmap& bitmap, const Table& table);
};
