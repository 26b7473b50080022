/*
 * Flattens an image into four-byte pixels, red, green, blue and a zero byte, top row first and
 * with no padding between rows, whatever layout the image had.
 */
#include "ImgSignatureRows.h"

QByteArray CImgSignatureRows::FromImage(const CImgImage& image) {
    const QImage rgb = image.Pixels().convertToFormat(QImage::Format_RGB888);
    QByteArray out(qsizetype(rgb.width()) * rgb.height() * 4, '\0');
    auto* dst = reinterpret_cast<uchar*>(out.data());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* src = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    return out;
}
