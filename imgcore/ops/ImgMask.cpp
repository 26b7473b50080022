/*
 * Reads and writes an image's 8-bit mask where the image keeps it: in the alpha byte of ARGB32
 * pixels, or for other formats in a separate plane. Of and Set choose by the same format test, so
 * a mask is read back from the place it was written to.
 */
#include "ImgMask.h"

QImage CImgMask::Of(const CImgImage& image) {
    return image.Pixels().format() == QImage::Format_ARGB32 ? OfPixels(image.Pixels())
                                                            : image.AlphaPlane();
}

QImage CImgMask::OfPixels(const QImage& argb) {
    QImage plane(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = plane.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            out[x] = uchar(qAlpha(row[x]));
    }
    return plane;
}

void CImgMask::Set(CImgImage& image, const QImage& plane) {
    if (image.Pixels().format() != QImage::Format_ARGB32) {
        image.SetAlphaPlane(plane);
        return;
    }
    QImage pixels = image.Pixels();
    // A null plane, or one of another size, makes each pixel opaque, so alpha is read only from a
    // plane that covers the image.
    const bool opaque = plane.isNull() || plane.size() != pixels.size();
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        const uchar* alpha = opaque ? nullptr : plane.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFF) | uint32_t(alpha ? alpha[x] : 255) << 24;
    }
    image.SetPixels(std::move(pixels));
}
