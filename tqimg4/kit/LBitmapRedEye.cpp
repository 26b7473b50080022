// Red eye removal: the red pixels take a chosen colour at their own lightness.
#include "LBitmap.h"

#include "LKitPalette.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kFullSum = 3 * 255;

// The replacement of every pixel sum: the shifted sum and the colour at that lightness,
// so the loop over the pixels divides nothing.
struct SRedEyeTables {
    std::array<std::array<uint8_t, kFullSum + 1>, 3> channel;

    SRedEyeTables(uint32_t color, int lightness) {
        const std::array<int, 3> rgb = {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
        const int colourSum = rgb[0] + rgb[1] + rgb[2];
        for (int sum = 0; sum <= kFullSum; ++sum) {
            const int shifted = std::min(kFullSum, sum * (100 + lightness) / 100);
            for (size_t c = 0; c < 3; ++c)
                channel[c][size_t(sum)] =
                    uint8_t(colourSum == 0 ? shifted / 3 : std::min(255, rgb[c] * shifted / colourSum));
        }
    }
};

} // namespace

int LBitmap::RedEyeRemove(uint32_t color, int threshold, int lightness) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    if (threshold < 0 || threshold > 255 || lightness < -100 || lightness > 100)
        return Report(ErrorInvalidParameter);
    if (IsGrayScale())
        return Success;
    // Palette and 16-bit pixels hold no red byte to compare.
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const SRedEyeTables tables(color, lightness);
    const bool limited = HasRgn();
    const int step = m_pixels.depth() / 8;
    const bool redFirst = GetColorOrder() == OrderRGB;
    const int red = redFirst ? 0 : 2;
    const int blue = redFirst ? 2 : 0;
    const QImage& coverage = m_rgn.Coverage();
    // Read once: the pixel writes below could otherwise alias the bitmap's own fields.
    const int width = m_pixels.width();
    const int height = m_pixels.height();
    for (int y = 0; y < height; ++y) {
        uchar* row = m_pixels.scanLine(y);
        const uchar* bits = limited ? coverage.constScanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            if (bits && !(bits[x >> 3] & (0x80u >> (x & 7))))
                continue;
            uchar* pixel = row + x * step;
            const int r = pixel[red];
            const int g = pixel[1];
            const int b = pixel[blue];
            const int sum = r + g + b;
            if (kFullSum * (r - std::max(g, b)) <= threshold * sum)
                continue;
            pixel[red] = tables.channel[0][size_t(sum)];
            pixel[1] = tables.channel[1][size_t(sum)];
            pixel[blue] = tables.channel[2][size_t(sum)];
        }
    }
    return Success;
}
