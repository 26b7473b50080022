#include "LBitmap.h"

#include <bit>
#include <vector>

int LBitmap::CountColors(int64_t& count) const {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // One bit for each of the 2^24 colours: 2 MiB, whatever the image's size.
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    const int bytes = GetBitsPerPixel() / 8;
    const bool redFirst = GetColorOrder() == OrderRGB;
    for (int y = 0; y < GetHeight(); ++y) {
        const uchar* p = m_pixels.constScanLine(y);
        for (int x = 0; x < GetWidth(); ++x, p += bytes) {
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
