#pragma once

#include <cstdint>

// How CTQImgEngine::CreateCacheImage makes a cache image: the box it fits the image into
// (pixels, or with Relative a percent of the image's width and height, both taken from
// Width) and the JPEG quality, 1 to 100 with 100 the best.
struct STQImgCacheInfo {
    int32_t Mode = 0;
    bool Relative = false;
    int32_t Width = 300;
    int32_t Height = 300;
    int32_t Quality = 100;
    int32_t Reserved = 0;
};
