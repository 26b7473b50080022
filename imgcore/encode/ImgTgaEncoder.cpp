/*
 * Writes a TGA file from front to back: header with optional colour map, the rows from the bottom
 * one up, then the footer. The pixel bytes go out as QImage stores them, and the header's type and
 * bit depth are derived from the same pixel format. Only the RLE format code sends rows through
 * AppendRle; the plain one writes each row directly.
 */
#include "ImgTgaEncoder.h"

#include "ImgByteWriter.h"

namespace {

constexpr int kMaxSide = 65535;
constexpr int kMaxPacket = 128;

int ImageType(const QImage& pixels, bool rle) {
    const int kind = pixels.format() == QImage::Format_Indexed8   ? 1
                     : pixels.format() == QImage::Format_Grayscale8 ? 3
                                                                    : 2;
    // The run-length types are the plain ones plus 8, so a palette image goes from 1 to 9.
    return rle ? kind + 8 : kind;
}

QByteArray Header(const QImage& pixels, bool rle) {
    const bool mapped = pixels.format() == QImage::Format_Indexed8;
    const int bits = pixels.format() == QImage::Format_ARGB32 ? 32 : pixels.depth() == 8 ? 8 : 24;
    CImgByteWriter out(false);
    out.U8(0).U8(mapped ? 1 : 0).U8(uint32_t(ImageType(pixels, rle)));
    out.U16(0).U16(mapped ? 256 : 0).U8(mapped ? 24 : 0);
    out.U16(0).U16(0).U16(uint32_t(pixels.width())).U16(uint32_t(pixels.height()));
    out.U8(uint32_t(bits)).U8(bits == 32 ? 8 : 0);  // alpha bits; bottom-up, left to right
    if (mapped) {
        const QList<QRgb> table = pixels.colorTable();
        for (int i = 0; i < 256; ++i) {
            // The header announces 256 entries, so a shorter table is filled up with black.
            const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
            out.U8(uint32_t(qBlue(c))).U8(uint32_t(qGreen(c))).U8(uint32_t(qRed(c)));
        }
    }
    return out.Data();
}

// Runs of two or more equal pixels become run packets, the rest raw packets.
void AppendRle(const uchar* row, int width, int pixelBytes, QByteArray& out) {
    auto same = [&](int a, int b) { return memcmp(row + a * pixelBytes, row + b * pixelBytes, size_t(pixelBytes)) == 0; };
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < kMaxPacket && same(x, x + run))
            ++run;
        if (run > 1) {
            // The top bit marks a run and the low seven bits hold its length less one: five equal
            // pixels give 0x84 and one pixel.
            out.append(char(0x80 | (run - 1)));
            out.append(reinterpret_cast<const char*>(row + x * pixelBytes), pixelBytes);
            x += run;
            continue;
        }
        int raw = 1;
        // A raw packet ends before the next equal pair, which the outer loop then takes as a run.
        // Pixels A B C C become 01 A B, then 81 C.
        while (x + raw < width && raw < kMaxPacket && !(x + raw + 1 < width && same(x + raw, x + raw + 1)))
            ++raw;
        out.append(char(raw - 1));
        out.append(reinterpret_cast<const char*>(row + x * pixelBytes), qsizetype(raw) * pixelBytes);
        x += raw;
    }
}

QByteArray Footer() {
    CImgByteWriter out(false);
    // Two zero offsets mean no extension or developer area. The length 18 takes in the literal's
    // terminating zero, which the signature needs, for 26 bytes in all.
    out.U32(0).U32(0).Bytes(QByteArray("TRUEVISION-XFILE.", 18));
    return out.Data();
}

} // namespace

bool CImgTgaEncoder::Takes(const CImgImage& image) {
    const int bpp = image.BitsPerPixel();
    return bpp == 8 || bpp == 24 || bpp == 32;
}

EImgStatus CImgTgaEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, kMaxSide, 4, INT64_MAX); s != EImgStatus::Ok)
        return s;
    const QImage& pixels = image.Pixels();
    const bool rle = context.FormatCode() == ImgLibraryCode::TgaRle;
    const int pixelBytes = pixels.depth() / 8;
    const int width = pixels.width();
    const int height = pixels.height();
    if (!context.Write(Header(pixels, rle)))
        return EImgStatus::WriteFailed;
    QByteArray packed;
    for (int i = 0; i < height; ++i) {
        const uchar* row = pixels.constScanLine(height - 1 - i);
        if (rle) {
            packed.resize(0);
            AppendRle(row, width, pixelBytes, packed);
            context.Write(packed);
        } else {
            // Counted from the width, so the padding at the end of a QImage scan line stays out of
            // the file.
            context.Write(row, size_t(width) * size_t(pixelBytes));
        }
        // The last row reports too, so an image with fewer rows than a band is still shown as
        // done.
        if (((i + 1) % kImgEncodeBandRows == 0 || i + 1 == height) && !context.Band(i + 1, height))
            return context.StopStatus();
    }
    return context.Write(Footer()) ? EImgStatus::Ok : EImgStatus::WriteFailed;
}
