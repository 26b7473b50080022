#pragma once

#include "ImgStatus.h"

#include <QImage>

// The convolution filters: Gaussian blur, unsharp mask, sharpen and soften. Integer
// arithmetic with 14-bit weights that sum to one, so a constant image stays constant;
// kernels read the image clamped to its edge; rows spread over threads (threads 0 = as
// many as the machine has) with the same bytes for any count. Colour samples change;
// alpha and padding samples stay. Pixels are in a layout of CImgLayout.
class CImgBlur {
public:
    // The largest σ taken: the kernel of a larger one would outgrow any image.
    static constexpr double kMaxSigma = 500;

    // How far the filters of a σ read beyond a pixel.
    static int Reach(double sigma);
    // σ of 0 or less leaves the pixels; the kernel reaches 3σ.
    static EImgStatus Gaussian(QImage& pixels, double sigma, int threads = 0);
    // Each sample moves by amount % of its difference to the blurred sample where that
    // difference reaches the threshold (on the 8-bit scale).
    static EImgStatus UnsharpMask(QImage& pixels, double sigma, int amount, int threshold,
                                  int threads = 0);
    // Strength 0..100: each sample moves away from (sharpen) or toward (soften) the mean
    // of its 3 x 3 neighbourhood.
    static EImgStatus Sharpen(QImage& pixels, int strength, int threads = 0);
    static EImgStatus Soften(QImage& pixels, int strength, int threads = 0);
};
