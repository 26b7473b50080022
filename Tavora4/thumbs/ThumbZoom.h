#pragma once

#include <cstdint>

// The display size of a view's thumbnails: a fixed size in pixels, or when that is 0, a
// zoom factor of the stored thumbnails (1.0 is their own size).
struct SThumbZoom {
    int32_t fixedSize = 0;
    double scale = 1.0;
};
