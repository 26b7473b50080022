#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <QColor>
#include <QPoint>
#include <QRect>

// The geometry of images: mirroring, flipping, rotation, canvas changes
// and copies of rectangles between images. Every operation keeps the image's depth and
// moves its alpha plane with its pixels; new areas take an opaque colour. Rows spread
// over threads (0 = as many as the machine has) with the same bytes for any count.
class CImgGeometry {
public:
    // Left to right and top to bottom.
    static EImgStatus Mirror(CImgImage& image);
    static EImgStatus Flip(CImgImage& image);
    // Degrees clockwise. Multiples of 90 move pixels exactly; other angles sample
    // bilinearly onto a canvas that holds the whole picture, its corners in the
    // background colour (alpha 0 in an alpha plane).
    static EImgStatus Rotate(const CImgImage& image, double degrees, QColor background,
                             CImgImage& out, int threads = 0);
    // A larger canvas in the colour, the image at the top left (anchor 0 or 2) or in
    // the centre (anchor 1). A smaller side is refused.
    static EImgStatus Enlarge(CImgImage& image, int width, int height, int anchor, QColor colour);
    // The source's rectangle at (x, y) of the target, clipped to both images; the source
    // is brought to the target's depth. An alpha plane of either side gives the target one.
    static EImgStatus CopyRect(CImgImage& target, QPoint at, const CImgImage& source,
                               const QRect& rect);
    // Whether an image of that size is within the limits of the imaging core.
    static bool FitsLimits(int64_t width, int64_t height, int bitsPerPixel);
};
