#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <QRect>
#include <functional>

// Runs a pixel operation inside the operation rectangle of an image. The operation sees
// the rectangle grown by its margin (so kernels near the rectangle's edge read the real
// neighbours, clamped to the image's edge) and only the rectangle's pixels are written
// back. Indexed images are first made workable (CImgLayout::Workable).
class CImgArea {
public:
    using Operation = std::function<EImgStatus(QImage& pixels)>;

    // The rectangle clipped to the image; an empty rectangle means the whole image.
    static QRect Clip(const QRect& rect, const QSize& size);
    static EImgStatus Apply(CImgImage& image, const QRect& rect, int margin, const Operation& op);
};
