/*
 * Decodes a TGA file held in memory into a QImage, keeping 8-bit rows as palette indices or grey
 * and bringing the rest to BGR or ARGB. Decode reads and checks the header, passes over the id
 * field and the colour map, then has ReadPixels pull rows from CTgaRows, convert them and place
 * them by the header's row order. All steps share one CImgByteReader whose position is the state
 * between them, so they must run in file order. A file that ends early shows as a null from Take
 * or a failed Ok and gives Corrupt. The pixels reach the output after the last step has succeeded.
 */
#include "ImgTgaDecoder.h"

#include "ImgByteReader.h"

#include <vector>

namespace {

constexpr int kBandRows = 16;

struct STgaHeader {
    int idLength, mapType, imageType, mapFirst, mapLength, mapBits, width, height, bpp, descriptor;

    // Masking with 7 drops the run-length bit, so types 2 and 10 both give 2.
    int Kind() const { return imageType & 7; }  // 1 colour-mapped, 2 true colour, 3 grey
    bool Rle() const { return imageType & 8; }
    bool TopDown() const { return descriptor & 0x20; }
    bool RightToLeft() const { return descriptor & 0x10; }
    bool Alpha() const { return bpp == 32 && (descriptor & 0x0F) != 0; }
};

// The later steps rely on this check: the type is 1 to 3, or 9 to 11 with the run-length bit, and
// the depth is one ConvertRow can handle. The map's entry size is checked for colour-mapped images
// alone, since ReadColorMap looks at no entries of the others.
bool Valid(const STgaHeader& h) {
    if (h.width == 0 || h.height == 0 || h.mapType > 1 || (h.imageType & ~8) < 1 ||
        (h.imageType & ~8) > 3)
        return false;
    const bool mapBitsOk = h.mapBits == 15 || h.mapBits == 16 || h.mapBits == 24 || h.mapBits == 32;
    switch (h.Kind()) {
    case 1:
        return h.mapType == 1 && h.bpp == 8 && mapBitsOk;
    case 2:
        return h.bpp == 15 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
    default:
        return h.bpp == 8;
    }
}

// A little-endian 5-5-5 value whose top bit is ignored. Scaling by 255/31 turns 31 into 255 and 16
// into 131, so full intensity stays full.
QRgb Rgb555(const uchar* p) {
    const int v = p[0] | p[1] << 8;
    return qRgb((v >> 10 & 31) * 255 / 31, (v >> 5 & 31) * 255 / 31, (v & 31) * 255 / 31);
}

// The palette of a colour-mapped image. Grey and true-colour images may carry a map too,
// of any entry size; it is never used, so its bytes are only passed over by the size the
// header declares, which the file must hold.
QList<QRgb> ReadColorMap(CImgByteReader& in, const STgaHeader& h) {
    // 256 entries give every possible index byte a colour; those the map leaves out stay black.
    QList<QRgb> colors(256, qRgb(0, 0, 0));
    if (h.mapType == 0)
        return colors;
    // Rounded up to whole bytes: 15-bit entries take 2.
    const int entryBytes = (h.mapBits + 7) / 8;
    const uchar* map = in.Take(uint64_t(h.mapLength) * uint64_t(entryBytes));
    if (h.Kind() != 1)
        return colors;
    // With mapFirst 16 the file's first entry becomes colour 16, and entries that would land past
    // 255 are ignored. A null map skips the loop, and Decode reports the failure through the
    // reader's Ok.
    for (int i = 0; map && i < h.mapLength && h.mapFirst + i < 256; ++i) {
        const uchar* p = map + i * entryBytes;
        colors[h.mapFirst + i] = entryBytes == 2 ? Rgb555(p) : qRgb(p[2], p[1], p[0]);
    }
    return colors;
}

// The file's pixel rows one at a time; run-length packets may run on into the next row.
class CTgaRows {
public:
    CTgaRows(CImgByteReader& in, int pixelBytes, bool rle)
        : m_in(in), m_pixelBytes(pixelBytes), m_rle(rle) {}

    bool Read(uchar* row, int width) {
        if (!m_rle) {
            const uchar* p = m_in.Take(uint64_t(width) * uint64_t(m_pixelBytes));
            if (!p)
                return false;
            memcpy(row, p, size_t(width) * size_t(m_pixelBytes));
            return true;
        }
        for (int x = 0; x < width;) {
            if (m_left == 0 && !NextPacket())
                return false;
            // Stops where the packet or the row ends, whichever is first. With 100 pixels in the
            // packet and 30 left in the row, n is 30 and the other 70 wait in m_left for the next
            // Read.
            const int n = std::min(m_left, width - x);
            uchar* dst = row + size_t(x) * size_t(m_pixelBytes);
            // A run repeats its one stored pixel without moving the reader; raw pixels are taken
            // piece by piece as the rows need them.
            const uchar* src = m_run ? m_pixel : m_in.Take(uint64_t(n) * uint64_t(m_pixelBytes));
            if (!src)
                return false;
            for (int i = 0; i < n; ++i)
                memcpy(dst + i * m_pixelBytes, m_run ? src : src + i * m_pixelBytes,
                       size_t(m_pixelBytes));
            x += n;
            m_left -= n;
        }
        return true;
    }

private:
    bool NextPacket() {
        // The low seven bits hold the count less one and the top bit marks a run: 0x83 is one
        // pixel repeated 4 times, 0x03 is 4 raw pixels.
        const int header = m_in.U8();
        m_left = (header & 0x7F) + 1;
        m_run = header & 0x80;
        m_pixel = m_run ? m_in.Take(uint64_t(m_pixelBytes)) : nullptr;
        // Covers both a missing header byte and a missing run pixel.
        return m_in.Ok();
    }

    CImgByteReader& m_in;
    int m_pixelBytes;
    bool m_rle;
    int m_left = 0;
    bool m_run = false;
    const uchar* m_pixel = nullptr;
};

// Must agree with what ConvertRow writes: 15- and 16-bit pixels, and 32-bit ones without alpha,
// come out as three bytes and so share BGR888 with 24-bit files.
QImage::Format LayoutOf(const STgaHeader& h) {
    switch (h.Kind()) {
    case 1: return QImage::Format_Indexed8;
    case 3: return QImage::Format_Grayscale8;
    default: return h.Alpha() ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    }
}

// One file row into the image's layout: 8-bit and BGR(A) bytes as they are, 15/16-bit
// widened, 32-bit without alpha dropped to BGR.
void ConvertRow(const STgaHeader& h, const uchar* src, uchar* dst) {
    if (h.bpp == 8 || h.bpp == 24 || h.Alpha()) {
        memcpy(dst, src, size_t(h.width) * size_t(h.bpp / 8));
    } else if (h.bpp == 32) {
        for (int x = 0; x < h.width; ++x)
            memcpy(dst + x * 3, src + x * 4, 3);
    } else {
        for (int x = 0; x < h.width; ++x) {
            const QRgb c = Rgb555(src + x * 2);
            dst[x * 3] = uchar(qBlue(c));
            dst[x * 3 + 1] = uchar(qGreen(c));
            dst[x * 3 + 2] = uchar(qRed(c));
        }
    }
}

EImgStatus ReadPixels(CImgByteReader& in, const STgaHeader& h, CImgDecodeContext& context,
                      QImage& pixels) {
    const int pixelBytes = (h.bpp + 7) / 8;
    std::vector<uchar> row(size_t(h.width) * size_t(pixelBytes));
    CTgaRows rows(in, pixelBytes, h.Rle());
    for (int y = 0; y < h.height; ++y) {
        if (!rows.Read(row.data(), h.width))
            return EImgStatus::Corrupt;
        ConvertRow(h, row.data(), pixels.scanLine(h.TopDown() ? y : h.height - 1 - y));
        // Called after every 16 rows and after the last one, so 20 rows give calls at 16 and 20.
        if (((y + 1) % kBandRows == 0 || y + 1 == h.height) && !context.Band(y + 1, h.height))
            return EImgStatus::Aborted;
    }
    if (h.RightToLeft())
        pixels = pixels.mirrored(true, false);
    return EImgStatus::Ok;
}

// Many writers declare alpha bits and leave every alpha at 0; such an image is opaque.
void DropEmptyAlpha(QImage& pixels) {
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) != 0)
                return;
    }
    // RGB32 first makes the pixels opaque while keeping their colours, which a zero alpha must not
    // wipe out.
    pixels = pixels.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_BGR888);
}

} // namespace

EImgStatus CImgTgaDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    CImgByteReader in(bytes, false);
    STgaHeader h {};
    h.idLength = in.U8();
    h.mapType = in.U8();
    h.imageType = in.U8();
    h.mapFirst = in.U16();
    h.mapLength = in.U16();
    h.mapBits = in.U8();
    in.Skip(4);
    h.width = in.U16();
    h.height = in.U16();
    h.bpp = in.U8();
    h.descriptor = in.U8();
    if (!in.Ok() || !Valid(h) || !in.Skip(uint64_t(h.idLength)))
        return EImgStatus::Corrupt;
    SImgFileFacts& facts = out.Facts();
    facts.fullWidth = h.width;
    facts.fullHeight = h.height;
    facts.libraryFormat = h.Rle() ? ImgLibraryCode::TgaRle : ImgLibraryCode::Tga;
    if (context.Request().factsOnly)
        return EImgStatus::Ok;
    // Needed for grey and true-colour files too, because it moves the reader past the map to the
    // first pixel.
    const QList<QRgb> colors = ReadColorMap(in, h);
    if (!in.Ok())
        return EImgStatus::Corrupt;
    QImage pixels;
    if (EImgStatus s = context.Allocate(h.width, h.height, LayoutOf(h), pixels); s != EImgStatus::Ok)
        return s;
    if (h.Kind() == 1)
        pixels.setColorTable(colors);
    if (EImgStatus s = ReadPixels(in, h, context, pixels); s != EImgStatus::Ok)
        return s;
    if (h.Alpha())
        DropEmptyAlpha(pixels);
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}
