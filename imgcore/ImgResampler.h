#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

// Resampling of our own, the same bytes for any thread count: fixed-point weights,
// the filter's support widened by the reduction factor, rows spread over threads.
// Indexed images are resampled as 24-bit (32-bit with transparency) colour.
class CImgResampler {
public:
    // The library's resample codes.
    enum EFilter { Nearest = 0, Bilinear = 3, Bicubic = 4, Lanczos3 = 5 };

    static bool IsFilter(int code) {
        return code == Nearest || code == Bilinear || code == Bicubic || code == Lanczos3;
    }
    // threads 0 = as many as the machine has (at most 16).
    static EImgStatus Resize(const CImgImage& source, int width, int height, int filter,
                             CImgImage& out, int threads = 0);
    // The size of width x height fitted into maxWidth x maxHeight (0 = unlimited), never
    // enlarged, each side at least 1.
    static QSize FitInto(int width, int height, int maxWidth, int maxHeight);
};
