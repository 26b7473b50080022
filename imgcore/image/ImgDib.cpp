/*
 * Builds Windows DIB data from an image: an info header, a colour table for 8-bit pixels, and
 * pixel rows. DisplayPixels first reduces 16-bit and 48-bit images to 8 and 24 bits, and Header
 * then describes the result. Info gives the header alone, marked top-down, while Packed adds the
 * rows bottom-up. Bits16 bypasses this and gives the full samples of a 48-bit image without a
 * header.
 */
#include "ImgDib.h"

#include <QtEndian>

namespace {

void PutU16(QByteArray& out, int at, uint16_t v) { qToLittleEndian(v, out.data() + at); }
void PutU32(QByteArray& out, int at, uint32_t v) { qToLittleEndian(v, out.data() + at); }

QList<QRgb> ColorTable(const QImage& pixels) {
    if (pixels.format() == QImage::Format_Indexed8)
        return pixels.colorTable();
    // Grey pixels have no palette of their own, so they get a ramp in which index i is grey level
    // i.
    QList<QRgb> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[i] = qRgb(i, i, i);
    return grey;
}

QByteArray Header(const QImage& pixels, const SImgFileFacts& facts, bool topDown) {
    const int bpp = pixels.depth();
    const QList<QRgb> colors = bpp == 8 ? ColorTable(pixels) : QList<QRgb>();
    QByteArray out(CImgDib::kHeaderSize + colors.size() * 4, '\0');
    PutU32(out, 0, CImgDib::kHeaderSize);
    PutU32(out, 4, uint32_t(pixels.width()));
    // A negative height is the DIB mark for rows stored top-down.
    PutU32(out, 8, uint32_t(topDown ? -pixels.height() : pixels.height()));
    PutU16(out, 12, 1);
    PutU16(out, 14, uint16_t(bpp));
    PutU32(out, 20, uint32_t(CImgDib::Stride(pixels.width(), bpp) * pixels.height()));
    // Dots per inch become pixels per metre, rounded: 96 / 0.0254 + 0.5 = 3780.03, stored as 3780.
    PutU32(out, 24, uint32_t(facts.dpiX / 0.0254 + 0.5));
    PutU32(out, 28, uint32_t(facts.dpiY / 0.0254 + 0.5));
    PutU32(out, 32, uint32_t(colors.size()));
    for (int i = 0; i < colors.size(); ++i) {
        char* quad = out.data() + CImgDib::kHeaderSize + i * 4;
        quad[0] = char(qBlue(colors[i]));
        quad[1] = char(qGreen(colors[i]));
        quad[2] = char(qRed(colors[i]));
    }
    return out;
}

} // namespace

QImage CImgDib::DisplayPixels(const CImgImage& image) {
    switch (image.BitsPerPixel()) {
    case 16:
        return image.Pixels().convertToFormat(QImage::Format_Grayscale8);
    case 48:
        return image.Pixels().convertToFormat(QImage::Format_BGR888);
    default:
        return image.Pixels();
    }
}

QByteArray CImgDib::Info(const CImgImage& image) {
    return Header(DisplayPixels(image), image.Facts(), true);
}

QByteArray CImgDib::Packed(const CImgImage& image) {
    if (image.IsNull())
        return {};
    const QImage pixels = DisplayPixels(image);
    QByteArray out = Header(pixels, image.Facts(), false);
    const qsizetype stride = Stride(pixels.width(), pixels.depth());
    const qsizetype rowBytes = qsizetype(pixels.width()) * pixels.depth() / 8;
    const qsizetype headerSize = out.size();
    out.resize(headerSize + stride * pixels.height(), '\0');
    // The last row comes first: with 3 rows, row 0 goes to slot 2. Only the pixel bytes are
    // copied, 15 for 5 pixels of 24 bits, and the rest of the stride stays zero.
    for (int y = 0; y < pixels.height(); ++y)
        memcpy(out.data() + headerSize + stride * (pixels.height() - 1 - y),
               pixels.constScanLine(y), size_t(rowBytes));
    return out;
}

QByteArray CImgDib::Bits16(const CImgImage& image) {
    if (image.BitsPerPixel() != 48)
        return {};
    const QImage& pixels = image.Pixels();
    const qsizetype stride = Stride(pixels.width(), 48);
    QByteArray out(stride * pixels.height(), '\0');
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* src = reinterpret_cast<const uint16_t*>(pixels.constScanLine(y));
        auto* dst = reinterpret_cast<uint16_t*>(out.data() + stride * y);
        // The source has four 16-bit samples per pixel and the result three: the fourth is
        // dropped, and red and blue change places.
        for (int x = 0; x < pixels.width(); ++x, src += 4, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return out;
}
