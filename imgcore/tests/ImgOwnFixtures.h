/*
 * Builds image files byte by byte in memory and, in the same pass, the picture a decoder must get
 * from them. The pattern functions turn a pixel's position into a colour, palette index or alpha;
 * a maker stores that value in the file and sets the same pixel of the expected image, so a change
 * to one side needs the same change to the other. CBytes collects the fields in file order,
 * PackRuns compresses for the TGA and PSD makers, and MakeIco only wraps entries that are already
 * built. Nothing is random or kept between calls, and arguments are not checked.
 */
#pragma once

// Hand-built BMP, ICO, TGA and PSD files for the parsers of our own, each with the
// image a correct decoder must give (ARGB32, so any layout compares).

#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace fixtures {

// Appends fixed-size fields in one byte order.
class CBytes {
public:
    // The byte order is fixed for the life of the object and touches only U16 and U32; single
    // bytes and raw data go in as they come. PSD passes true, the other formats here take the
    // little-endian default.
    explicit CBytes(bool bigEndian = false) : m_big(bigEndian) {}
    CBytes& U8(int v) { m_bytes.append(char(v)); return *this; }
    // The cast sets the field width: Put writes sizeof(T) bytes, so an int passed straight on
    // would take four. Values above 65535 lose their upper bits.
    CBytes& U16(int v) { return Put(uint16_t(v)); }
    CBytes& U32(uint32_t v) { return Put(v); }
    CBytes& Raw(const QByteArray& b) { m_bytes.append(b); return *this; }
    CBytes& Zeros(int n) { m_bytes.append(QByteArray(n, '\0')); return *this; }
    const QByteArray& Bytes() const { return m_bytes; }
    qsizetype Size() const { return m_bytes.size(); }

private:
    template <typename T>
    CBytes& Put(T v) {
        char b[sizeof(T)];
        if (m_big) qToBigEndian(v, b); else qToLittleEndian(v, b);
        m_bytes.append(b, sizeof(T));
        return *this;
    }
    bool m_big;
    QByteArray m_bytes;
};

// A file and its picture travel together so that a test cannot pair a fixture with the wrong
// expectation.
struct SOwnFile {
    QByteArray bytes;
    QImage expected;  // ARGB32
};

// The colour of palette entry i in every palette fixture.
inline QRgb PaletteColor(int i) { return qRgb(i * 17 % 256, 255 - i, i * 3 % 256); }
// Stays in 0..colors - 1 for coordinates from 0 up. It divides by colors, so MakeBmp calls it only
// for palette depths, where colors is at least 2.
inline int PatternIndex(int x, int y, int colors) { return (x * 3 + y) % colors; }
// qRgb keeps the low 8 bits of each part, so large images wrap instead of failing: at x = 40, y =
// 0 the red is 280, stored as 24.
inline QRgb PatternColor(int x, int y) { return qRgb(x * 7 + y, y * 5 + 30, (x ^ y) * 3); }
inline int PatternAlpha(int x, int y) { return (x * 40 + y * 7) % 256; }
// Stretches 0..max to 0..255 and rounds down: Scale(10, 31) is 2550 / 31 = 82. A decoder that
// rounds to nearest can differ from this by one.
inline uchar Scale(int v, int max) { return uchar(v * 255 / max); }

// A BMP of 1, 4, 8 (palette), 16 (5-6-5 bit fields), 24 or 32 bits (bit fields with
// alpha, version 4 header), bottom-up unless topDown.
inline SOwnFile MakeBmp(int width, int height, int bpp, bool topDown = false) {
    const int colors = bpp <= 8 ? 1 << bpp : 0;
    // The four masks of a 32-bit file, alpha among them, are part of the 108-byte header. A 16-bit
    // file keeps the 40-byte header, and its three masks follow as 12 extra bytes.
    const int headerSize = bpp == 32 ? 108 : 40;
    const int masks = bpp == 16 ? 12 : 0;
    // Rows are padded to whole 4-byte words: 13 pixels of 4 bits are 52 bits, (52 + 31) / 32 = 2
    // words, so 8 bytes.
    const int stride = ((width * bpp + 31) / 32) * 4;
    // Must equal the bytes written before the first row, since a decoder jumps here. For 8 bits
    // that is 14 + 40 + 0 + 256 * 4 = 1078.
    const uint32_t pixelsAt = uint32_t(14 + headerSize + masks + colors * 4);
    CBytes b;
    b.U16(0x4D42).U32(pixelsAt + uint32_t(stride * height)).U32(0).U32(pixelsAt);
    // A negative height, stored as two's complement, is how a BMP says that its first row is the
    // top one.
    b.U32(uint32_t(headerSize)).U32(uint32_t(width)).U32(uint32_t(topDown ? -height : height));
    // Compression 3 announces bit fields and so goes with the two depths that write masks; the
    // others say 0. The colour count of 0 stands for the full palette of 1 << bpp entries.
    b.U16(1).U16(bpp).U32(bpp >= 16 && bpp != 24 ? 3 : 0).U32(0).U32(2835).U32(2835).U32(0).U32(0);
    if (bpp == 16)
        b.U32(0xF800).U32(0x07E0).U32(0x001F);
    // The 40 common bytes and the four masks make 56; zeros fill the header up to its 108.
    if (bpp == 32)
        b.U32(0xFF0000).U32(0xFF00).U32(0xFF).U32(0xFF000000u).Zeros(108 - 56);
    for (int i = 0; i < colors; ++i)
        b.U8(qBlue(PaletteColor(i))).U8(qGreen(PaletteColor(i))).U8(qRed(PaletteColor(i))).U8(0);
    QImage expected(width, height, QImage::Format_ARGB32);
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        // The pattern is asked for image coordinates, not file ones: in a bottom-up file of height
        // 5, file row 0 holds image row 4.
        const int y = topDown ? fileRow : height - 1 - fileRow;
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb c = PatternColor(x, y);
            if (bpp <= 8) {
                const int index = PatternIndex(x, y, colors);
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and
                // x = 1 by 0; with 1 bit, x = 3 shifts by 8 - 1 - 3 = 4. The OR keeps the
                // neighbours already packed into the byte, which is why the row starts out as
                // zeros.
                row[x * bpp / 8] = char(row[x * bpp / 8] | index << (8 - bpp - x * bpp % 8));
                expected.setPixel(x, y, PaletteColor(index));
            } else if (bpp == 16) {
                const int r = qRed(c) >> 3, g = qGreen(c) >> 2, bl = qBlue(c) >> 3;
                qToLittleEndian(uint16_t(r << 11 | g << 5 | bl), row.data() + x * 2);
                // The expected colour is computed from the reduced samples, not from c, because
                // the low bits are lost in the file.
                expected.setPixel(x, y, qRgb(Scale(r, 31), Scale(g, 63), Scale(bl, 31)));
            } else {
                const int a = bpp == 32 ? PatternAlpha(x, y) : 255;
                const char px[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), char(a)};
                // Copies three or four bytes of px, so a 24-bit row simply leaves the alpha byte
                // out.
                memcpy(row.data() + x * (bpp / 8), px, size_t(bpp / 8));
                expected.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), a));
            }
        }
        b.Raw(row);
    }
    return {b.Bytes(), expected};
}

// An icon entry's DIB: 32-bit BGRA (alpha from the pattern) or 8-bit with palette and
// an AND mask that clears the pixels where x == y.
inline SOwnFile MakeIconDib(int size, int bpp) {
    const int colors = bpp == 8 ? 256 : 0;
    CBytes b;
    // The height is doubled because an icon's DIB counts the colour rows and the mask rows
    // together. A size of 16 is stored as 32.
    b.U32(40).U32(uint32_t(size)).U32(uint32_t(size * 2)).U16(1).U16(bpp).U32(0).U32(0)
        .U32(0).U32(0).U32(0).U32(0);
    for (int i = 0; i < colors; ++i)
        b.U8(qBlue(PaletteColor(i))).U8(qGreen(PaletteColor(i))).U8(qRed(PaletteColor(i))).U8(0);
    QImage expected(size, size, QImage::Format_ARGB32);
    // Rows run bottom-up and get no padding. Four-byte pixels always end on a 4-byte boundary;
    // 8-bit rows do so when size is a multiple of 4.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = bpp == 8 ? PaletteColor(PatternIndex(x, y, 256)) : PatternColor(x, y);
            if (bpp == 8)
                b.U8(PatternIndex(x, y, 256));
            else
                b.U8(qBlue(c)).U8(qGreen(c)).U8(qRed(c)).U8(PatternAlpha(x, y));
            // Only the 8-bit entry expects the mask to take effect. The 32-bit entry carries the
            // same mask but keeps its pattern alpha on the diagonal, so a decoder that applied the
            // mask there would fail the comparison.
            const bool masked = bpp == 8 && x == y;
            expected.setPixel(x, y, masked ? qRgba(0, 0, 0, 0)
                                           : qRgba(qRed(c), qGreen(c), qBlue(c),
                                                   bpp == 8 ? 255 : PatternAlpha(x, y)));
        }
    const int maskStride = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        // Sets the one bit where x == y, highest bit first: row 10 sets 0x80 >> 2 = 0x20 in byte
        // 1.
        row[y / 8] = char(0x80 >> (y % 8));
        b.Raw(row);
    }
    return {b.Bytes(), expected};
}

// An icon file of the entries (DIB or PNG bytes) with their directory sizes.
inline QByteArray MakeIco(const QList<QPair<int, QByteArray>>& entries) {
    CBytes b;
    b.U16(0).U16(1).U16(int(entries.size()));
    // Data starts behind the 6-byte header and 16 bytes for each entry: with two entries the first
    // lies at 38. The loop then moves on by each entry's length, so the data must be written in
    // directory order without gaps.
    uint32_t at = uint32_t(6 + 16 * entries.size());
    for (const auto& [size, data] : entries) {
        // A side has one byte in the directory, and 256 is stored as 0, hence the remainder.
        b.U8(size % 256).U8(size % 256).U8(0).U8(0).U16(1).U16(32).U32(uint32_t(data.size())).U32(at);
        at += uint32_t(data.size());
    }
    for (const auto& entry : entries)
        b.Raw(entry.second);
    return b.Bytes();
}

// PackBits (and TGA's run packets) over units of `unit` bytes: runs of 3 or more equal
// units, literal stretches between them, at most 128 units per packet.
inline QByteArray PackRuns(const QByteArray& data, int unit, bool tga) {
    QByteArray out;
    // Counts whole units only; bytes left over at the end would be dropped, so data should be a
    // multiple of unit.
    const int n = int(data.size()) / unit;
    auto same = [&](int i, int j) { return data.mid(i * unit, unit) == data.mid(j * unit, unit); };
    for (int i = 0; i < n;) {
        int run = 1;
        while (i + run < n && run < 128 && same(i, i + run))
            ++run;
        if (run >= 3) {
            // The two formats mark a run differently: five equal units give 0x84 in TGA and 1 - 5
            // = -4, the byte 0xFC, in PackBits. The limit of 128 keeps PackBits at -127 or above,
            // clear of -128, which is no run there.
            out.append(char(tga ? 0x80 | (run - 1) : 1 - run)).append(data.mid(i * unit, unit));
            i += run;
            continue;
        }
        int literal = 1;
        // A literal stops just before three equal units, so the next round can pack them. For A A
        // B B B the run of two is too short, the literal takes A A, and B B B becomes a run. A
        // literal holds at least one unit, so the outer loop always advances.
        while (i + literal < n && literal < 128 &&
               !(i + literal + 2 < n && same(i + literal, i + literal + 1) &&
                 same(i + literal, i + literal + 2)))
            ++literal;
        out.append(char(literal - 1)).append(data.mid(i * unit, literal * unit));
        i += literal;
    }
    return out;
}

// The first two rows of run fixtures are one colour, so runs and literals both occur.
inline QRgb RunPatternColor(int x, int y) { return y < 2 ? qRgb(10, 20, 30) : PatternColor(x, y); }

// A TGA: kind 1 colour-mapped (8-bit, 24-bit map), 2 true colour (16/24/32 bits),
// 3 grey; rle packs runs across rows; topDown and rightToLeft set the descriptor.
inline SOwnFile MakeTga(int width, int height, int kind, int bpp, bool rle, bool topDown = false,
                        bool rightToLeft = false) {
    CBytes b;
    const int mapLength = kind == 1 ? 256 : 0;
    // The first byte is the length of the id text written after the 18-byte header, so a decoder
    // must skip it to find the map or the pixels. Adding 8 to the kind marks run packets: 2
    // becomes 10.
    b.U8(3).U8(kind == 1 ? 1 : 0).U8(kind | (rle ? 8 : 0)).U16(0).U16(mapLength).U8(kind == 1 ? 24 : 0);
    b.U16(0).U16(0).U16(width).U16(height).U8(bpp);
    b.U8((bpp == 32 ? 8 : 0) | (topDown ? 0x20 : 0) | (rightToLeft ? 0x10 : 0));
    b.Raw("id!");
    for (int i = 0; i < mapLength; ++i)
        b.U8(qBlue(PaletteColor(i))).U8(qGreen(PaletteColor(i))).U8(qRed(PaletteColor(i)));
    QImage expected(width, height, QImage::Format_ARGB32);
    QByteArray pixels;
    for (int fileRow = 0; fileRow < height; ++fileRow)
        for (int fileX = 0; fileX < width; ++fileX) {
            // The loops walk in file order; the flags only change which image pixel a file
            // position stands for.
            const int y = topDown ? fileRow : height - 1 - fileRow;
            const int x = rightToLeft ? width - 1 - fileX : fileX;
            const QRgb c = RunPatternColor(x, y);
            const int index = y < 2 ? 7 : PatternIndex(x, y, 256);
            const int grey = qGray(c);
            if (kind == 1) {
                pixels.append(char(index));
                expected.setPixel(x, y, PaletteColor(index));
            } else if (kind == 3) {
                pixels.append(char(grey));
                expected.setPixel(x, y, qRgb(grey, grey, grey));
            } else if (bpp == 16) {
                const int r = qRed(c) >> 3, g = qGreen(c) >> 3, bl = qBlue(c) >> 3;
                // Five bits per channel, low byte first. With r = 1, g = 9, bl = 2 the bytes are
                // 0x22 and 0x05: the low three bits of g go into the first and the upper two into
                // the second.
                pixels.append(char(g << 5 | bl)).append(char(r << 2 | g >> 3));
                expected.setPixel(x, y, qRgb(Scale(r, 31), Scale(g, 31), Scale(bl, 31)));
            } else {
                // The lowest bit is set so that no alpha is 0: pixel (0, 0) gets 1.
                const int a = bpp == 32 ? PatternAlpha(x, y) | 1 : 255;
                pixels.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
                if (bpp == 32)
                    pixels.append(char(a));
                expected.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), a));
            }
        }
    // The whole image is packed as one stretch, so a packet may go on from one row into the next.
    // The unit is a whole pixel, 2 bytes for 16 bits.
    b.Raw(rle ? PackRuns(pixels, (bpp + 7) / 8, true) : pixels);
    return {b.Bytes(), expected};
}

// A PSD composite: mode 1 grey, 2 indexed, 3 RGB (alpha adds a fourth channel), 4 CMYK
// (inks stored so that the plain formula gives the pattern back); 8 or 16 bits. A
// thumbnail (JFIF bytes of thumbWidth x thumbHeight) goes into resource 0x040C.
inline SOwnFile MakePsd(int width, int height, int mode, int depth, bool rle, bool alpha = false,
                        const QByteArray& thumbnail = {}, int thumbWidth = 0, int thumbHeight = 0) {
    // Alpha adds a channel to the file in mode 3 only, yet it also enters the expected image in
    // mode 4, so leave it false for CMYK.
    const int channels = mode == 3 ? (alpha ? 4 : 3) : mode == 4 ? 4 : 1;
    CBytes b(true);
    b.Raw("8BPS").U16(1).Zeros(6).U16(channels).U32(uint32_t(height)).U32(uint32_t(width));
    b.U16(depth).U16(mode);
    if (mode == 2) {
        b.U32(768);
        // The palette is stored by plane: 256 reds, then 256 greens, then 256 blues.
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i)
                b.U8(c == 0 ? qRed(PaletteColor(i)) : c == 1 ? qGreen(PaletteColor(i)) : qBlue(PaletteColor(i)));
    } else {
        b.U32(0);
    }
    CBytes resources(true);
    resources.Raw("8BIM").U16(0x03ED).U16(0).U32(16).U32(300u << 16).U16(1).U16(1).U32(300u << 16)
        .U16(1).U16(1);
    // The name with its length byte takes 4 bytes and needs no padding; the 5 data bytes do, and
    // the pad byte is not part of the stated length. A parser that forgets it loses the next
    // resource.
    resources.Raw("8BIM").U16(0x0404).U8(3).Raw("abc").U32(5).Raw("iptc!").U8(0);
    if (!thumbnail.isEmpty()) {
        const uint32_t rowBytes = uint32_t(thumbWidth * 3 + 3) & ~3u;
        // 28 is the size of the thumbnail's own header, six U32 and two U16, which the stated
        // length includes. The pad after an odd thumbnail is left out of it.
        resources.Raw("8BIM").U16(0x040C).U16(0).U32(28 + uint32_t(thumbnail.size()));
        resources.U32(1).U32(uint32_t(thumbWidth)).U32(uint32_t(thumbHeight)).U32(rowBytes)
            .U32(rowBytes * uint32_t(thumbHeight)).U32(uint32_t(thumbnail.size())).U16(24).U16(1);
        resources.Raw(thumbnail).Zeros(int(thumbnail.size() % 2));
    }
    b.U32(uint32_t(resources.Size())).Raw(resources.Bytes()).U32(0);
    QImage expected(width, height, QImage::Format_ARGB32);
    QList<QByteArray> rows;
    // Channels are stored one after another, each with all its rows, so rows ends up with channels
    // * height entries. The expected pixel is set again for each channel, with the same value.
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < height; ++y) {
            CBytes row(true);
            for (int x = 0; x < width; ++x) {
                const QRgb color = RunPatternColor(x, y);
                const int index = y < 2 ? 7 : PatternIndex(x, y, 256);
                const int grey = qGray(color);
                const int a = alpha ? PatternAlpha(x, y) : 255;
                // In CMYK the stored values are inverted, so 255 in the fourth channel means no
                // black and the first three can hold red, green and blue as they are.
                const int v = mode == 1 ? grey : mode == 2 ? index
                            : c == 3 ? (mode == 4 ? 255 : a)
                            : c == 0 ? qRed(color) : c == 1 ? qGreen(color) : qBlue(color);
                // Multiplying by 257 repeats the byte: 0x12 becomes 0x1212 and 255 becomes 65535,
                // so the upper byte gives the 8-bit value back.
                depth == 16 ? row.U16(v * 257) : row.U8(v);
                expected.setPixel(x, y, mode == 1 ? qRgb(grey, grey, grey)
                                        : mode == 2 ? PaletteColor(index)
                                        : qRgba(qRed(color), qGreen(color), qBlue(color), a));
            }
            rows.append(row.Bytes());
        }
    b.U16(rle ? 1 : 0);
    if (rle) {
        // The packed lengths of all rows of all channels come before any data, hence two passes.
        // Rows are packed one by one, and by bytes even at 16 bits, so each length matches exactly
        // one row.
        for (const QByteArray& row : rows)
            b.U16(int(PackRuns(row, 1, false).size()));
        for (const QByteArray& row : rows)
            b.Raw(PackRuns(row, 1, false));
    } else {
        for (const QByteArray& row : rows)
            b.Raw(row);
    }
    return {b.Bytes(), expected};
}

} // namespace fixtures
