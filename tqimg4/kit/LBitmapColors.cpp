#include "LBitmap.h"

#include "LKitPalette.h"
#include "LKitPixelStep.h"

#include <bit>
#include <vector>

int LBitmap::CountColors(int64_t& count) const {
    // Palette entries may repeat a colour: count the colours the pixels show.
    QImage pixels = m_pixels;
    if (int code = LKitPalette::Expand(pixels); code != Success)
        return code;
    // One bit for each of the 2^24 colours: 2 MiB, whatever the image's size.
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    const bool redFirst = pixels.format() == QImage::Format_RGB888 || pixels.format() == QImage::Format_RGBX8888;
    const int red = redFirst ? 0 : 2;
    const int blue = 2 - red;
    const int width = pixels.width();
    const int height = pixels.height();
    LKitPixelStep::With(pixels.depth() / 8, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        for (int y = 0; y < height; ++y) {
            const uchar* p = pixels.constScanLine(y);
            for (int x = 0; x < width; ++x, p += kStep) {
                uint32_t key = p[0];
                if constexpr (kStep > 1)
                    key = uint32_t(p[red]) << 16 | uint32_t(p[1]) << 8 | p[blue];
                // Most pixels repeat a colour already seen: testing first spares the store.
                uint64_t& word = seen[key >> 6];
                const uint64_t bit = uint64_t(1) << (key & 63);
                if (!(word & bit))
                    word |= bit;
            }
        }
    });
    count = 0;
    for (const uint64_t word : seen)
        count += std::popcount(word);
    return Success;
}
