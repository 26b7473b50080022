/*
 * Applies an operation to a rectangle of an image, or to all of it. A partial area is copied out
 * with a margin, so that an operation reading neighbours finds real pixels there, and only the
 * area itself is copied back. The operation must keep the size of the pixels it is given.
 */
#include "ImgArea.h"

#include "ImgLayout.h"

#include <cstring>

// An empty rectangle means the whole image, while one lying wholly outside gives an empty result,
// which Apply treats as nothing to do.
QRect CImgArea::Clip(const QRect& rect, const QSize& size) {
    const QRect whole(QPoint(0, 0), size);
    return rect.isEmpty() ? whole : rect.intersected(whole);
}

EImgStatus CImgArea::Apply(CImgImage& image, const QRect& rect, int margin, const Operation& op) {
    if (image.IsNull())
        return EImgStatus::Unsupported;
    QImage pixels = CImgLayout::Workable(image.Pixels());
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    const QRect area = Clip(rect, pixels.size());
    if (area.isEmpty())
        return EImgStatus::Ok;
    if (area.size() == pixels.size()) {
        // The image lets go of its pixels so that the operation writes them without a copy.
        const QImage alpha = image.AlphaPlane();
        image.SetPixels(QImage());
        const EImgStatus status = op(pixels);
        image.SetPixels(std::move(pixels));
        image.SetAlphaPlane(alpha);
        return status;
    }
    const QRect grown = area.adjusted(-margin, -margin, margin, margin).intersected(pixels.rect());
    QImage part = pixels.copy(grown);
    if (part.isNull())
        return EImgStatus::OutOfMemory;
    // The operation ran on a copy, so a failure here leaves the image as it was.
    if (const EImgStatus status = op(part); status != EImgStatus::Ok)
        return status;
    // An operation that made grey pixels colour makes the rest of the image colour too.
    if (part.format() != pixels.format())
        pixels = pixels.convertToFormat(part.format());
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    const int bytes = pixels.depth() / 8;
    // The margin may be cut at an edge: with area.left() 2 and margin 3, grown starts at 0 and the
    // offset is 2, not 3.
    const QPoint at = area.topLeft() - grown.topLeft();
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(pixels.scanLine(area.top() + y) + qsizetype(area.left()) * bytes,
                    part.constScanLine(at.y() + y) + qsizetype(at.x()) * bytes,
                    size_t(area.width()) * size_t(bytes));
    image.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}
