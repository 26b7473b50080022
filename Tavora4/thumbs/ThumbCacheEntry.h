#pragma once

#include <QImage>
#include <chrono>
#include <cstdint>

// One decompressed thumbnail kept by the thumbnail cache; its size is in pixels.
struct SThumbCacheEntry {
    uint32_t Oid = 0;
    QImage Bitmap;
    int32_t Size = 0;
    // The moment of creation plus 5 seconds.
    std::chrono::steady_clock::time_point Tick;
};
