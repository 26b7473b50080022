/*
 * Stretches a bitmap's lightness by a lookup table while leaving hue and saturation alone. The
 * histogram of the lightness plane feeds MakeTable, and Remap applies the resulting table. Library
 * error codes are passed straight back to the caller.
 */
#include "imageeditor/TQImgLevels.h"

#include <algorithm>

namespace {

constexpr size_t LightnessPlane = 1;

} // namespace

int CTQImgLevels::LightnessHistogram(const LBitmap& bitmap, LBitmap::Histogram& counts) {
    LBitmap::Planes planes;
    if (int code = bitmap.ColorSeparate(planes, LBitmap::SeparateHLS); code != LBase::Success)
        return code;
    return planes[LightnessPlane].GetHistogram(counts, LBitmap::ChannelMaster);
}

std::optional<CTQImgLevels::Table> CTQImgLevels::MakeTable(const LBitmap::Histogram& lightness,
                                                           int black, int mid, int white) {
    // Integer division rounds down, so 50 percent becomes 127, the value the no-change test below
    // looks for.
    const int b = black * 255 / 100;
    const int w = white * 255 / 100;
    const int m = mid * 255 / 100;
    if ((w >= 255 && b <= 0 && m == 127) || w - b <= 0)
        return std::nullopt;
    const auto used = [](uint32_t count) { return count != 0; };
    const auto first = std::find_if(lightness.begin(), lightness.end(), used);
    if (first == lightness.end())
        return std::nullopt;
    const auto last = std::find_if(lightness.rbegin(), lightness.rend(), used);
    const int lo = std::max(int(first - lightness.begin()), b);
    const int hi = std::min(int(lightness.rend() - last) - 1, w);
    if (hi - lo < 2)
        return std::nullopt;
    const int half = (hi - lo) / 2;
    Table table{};
    for (int i = 0; i < 256; ++i) {
        // With 10, 50, 100 and used levels 50 to 150, b is 25, m 127, lo 50 and half 50: level 100
        // maps to 127, 150 to 254, and 200 to 381, which the clamp cuts to 255. Level 30 comes out
        // negative and becomes 0.
        const int level = i < b ? 0 : i > w ? 255 : m * (i - lo) / half;
        table[size_t(i)] = std::clamp(level, 0, 255);
    }
    return table;
}

int CTQImgLevels::Remap(LBitmap& bitmap, const Table& table) {
    LBitmap::Planes planes;
    if (int code = bitmap.ColorSeparate(planes, LBitmap::SeparateHLS); code != LBase::Success)
        return code;
    if (int code = planes[LightnessPlane].RemapIntensity(table); code != LBase::Success)
        return code;
    return bitmap.ColorMerge(planes, LBitmap::SeparateHLS);
}
