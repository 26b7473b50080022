/*
 * Describes how the samples of a pixel format lie in memory, so that image operations can step
 * through rows without knowing the format. A format outside the table gets a default layout, which
 * Check reports as Unsupported. Indexed images are among these until Workable expands them.
 */
#include "ImgLayout.h"

#include <QtEndian>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as B, G, R, A bytes");

SImgLayout CImgLayout::Of(QImage::Format format) {
    switch (format) {
    case QImage::Format_Grayscale8:
        return {1, 1, 1, 0, 0, 0, true};
    case QImage::Format_Grayscale16:
        return {2, 1, 1, 0, 0, 0, true};
    case QImage::Format_BGR888:
        return {1, 3, 3, 2, 1, 0, true};
    // Four samples to a pixel but three colours, so a loop over the colours steps past alpha.
    case QImage::Format_ARGB32: // B, G, R, A in memory on the little-endian machines we build for
        return {1, 4, 3, 2, 1, 0, true};
    case QImage::Format_RGBX64:
        return {2, 4, 3, 0, 1, 2, true};
    default:
        return {};
    }
}

QImage CImgLayout::Workable(const QImage& pixels) {
    if (pixels.format() != QImage::Format_Indexed8)
        return pixels;
    return pixels.convertToFormat(pixels.hasAlphaChannel() ? QImage::Format_ARGB32
                                                           : QImage::Format_BGR888);
}

EImgStatus CImgLayout::Check(const QImage& pixels) {
    return Of(pixels.format()).valid ? EImgStatus::Ok : EImgStatus::Unsupported;
}
