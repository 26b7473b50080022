#pragma once

#include "ImgStatus.h"

#include <QImage>

// The rank filters: median and noise reduction. Windows read the image clamped to its
// edge, also when they are larger than the image; rows spread over threads with the
// same bytes for any count. Colour samples change; alpha and padding samples stay.
class CImgRank {
public:
    // The largest window side taken.
    static constexpr int kMaxSide = 255;

    // The median of the side x side window (an even side is taken as the next odd one).
    static EImgStatus Median(QImage& pixels, int side, int threads = 0);
    // Each sample becomes the mean of the samples of its 3 x 3 neighbourhood that lie
    // within the strength (on the 8-bit scale) of it: noise goes, edges stay.
    static EImgStatus ReduceNoise(QImage& pixels, int strength, int threads = 0);
};
