#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <QColor>
#include <QPoint>

// Compositing: one image over another, and an image over a plain colour.
class CImgCompose {
public:
    // The source over the target at (x, y), clipped to the target, with the opacity
    // (0..255) times the source's mask. Mode 0 (normal) is the only one. The target
    // keeps its depth; 32-bit targets gain coverage in their alpha.
    static EImgStatus Merge(CImgImage& target, const CImgImage& source, QPoint at, int opacity,
                            int mode);
    // The image over the colour through its mask, which goes; 32-bit images become
    // 24-bit. An image without a mask stays as it is.
    static EImgStatus OverColour(CImgImage& image, QColor colour);
};
