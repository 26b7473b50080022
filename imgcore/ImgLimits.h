#pragma once

#include <cstdint>

// What one decode may allocate. Sizes are checked before any pixel buffer exists, so a
// header that claims a huge image costs nothing.
struct SImgLimits {
    int64_t maxPixels = int64_t(1) << 29;
    int64_t maxPixelBytes = int64_t(3) << 30;
    // Files larger than this are not read.
    int64_t maxFileBytes = int64_t(2) << 30;
};
