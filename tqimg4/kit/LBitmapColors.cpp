#include "LBitmap.h"

#include "LKitPalette.h"

#include <bit>
#include <vector>

int LBitmap::CountColors(int64_t& count) const {
    // Palette entries may repeat a colour: count the colours the pixels show.
    QImage pixels = m_pixels;
    if (int code = LKitPalette::Expand(pixels); code != Success)
        return code;
    // One bit for each of the 2^24 colours: 2 MiB, whatever the image's size.
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    const int bytes = pixels.depth() / 8;
    const bool redFirst = pixels.format() == QImage::Format_RGB888 || pixels.format() == QImage::Format_RGBX8888;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* p = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x, p += bytes) {
            uint32_t key = p[0];
            if (bytes > 1)
                key = redFirst ? uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]
                               : uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            seen[key >> 6] |= uint64_t(1) << (key & 63);
        }
    }
    count = 0;
    for (const uint64_t word : seen)
        count += std::popcount(word);
    return Success;
}
