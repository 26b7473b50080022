/*
 * Turns BMP files and the bitmaps inside icons into images. Both entry points read the header,
 * check depth and size, read the palette and then let DecodePixels allocate the image and pick the
 * run-length or the plain row decoder. They differ in where the pixels start: a file names the
 * offset, while an icon's pixels follow its colour table directly and are followed by the mask.
 * One reader passes through all the steps and its position is shared state, so the steps must stay
 * in this order.
 */
#include "ImgBmpDecoder.h"

#include "ImgByteReader.h"

#include <array>
#include <bit>

namespace {

// Rows between two calls of Band, which reports progress and tells whether to go on; a smaller
// number reacts faster to an abort but calls it more often.
constexpr int kBandRows = 16;

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct SBmpHeader {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = kRgb;
    std::array<uint32_t, 4> masks {};  // R, G, B, A
    uint32_t colorsUsed = 0;
    int paletteEntry = 4;              // 3 in core headers
    uint16_t dpiX = 0;
    uint16_t dpiY = 0;
};

// Converts pixels per metre to dots per inch, rounded: 2835 * 0.0254 + 0.5 is 72.5, which gives
// 72. Zero or negative values give 0, and large ones stop at 65535 to fit the field.
uint16_t Dpi(int32_t perMetre) {
    return perMetre > 0 ? uint16_t(std::min(65535.0, perMetre * 0.0254 + 0.5)) : 0;
}

// Reads the DIB header at the reader's position and leaves it at the colour table.
EImgStatus ReadHeader(CImgByteReader& in, SBmpHeader& h) {
    const qsizetype start = in.Position();
    const uint32_t size = in.U32();
    int64_t height = 0;
    // The 12-byte core header has 16-bit dimensions and no compression, resolution or colour
    // count, so those fields keep their defaults.
    if (size == 12) {
        h.width = in.U16();
        height = int16_t(in.U16());
        in.U16();
        h.bpp = in.U16();
        h.paletteEntry = 3;
    } else if (size >= 40 && size <= 124) {
        h.width = in.I32();
        height = in.I32();
        in.U16();
        h.bpp = in.U16();
        h.compression = in.U32();
        in.U32();
        h.dpiX = Dpi(in.I32());
        h.dpiY = Dpi(in.I32());
        h.colorsUsed = in.U32();
        in.U32();
        // Masks follow a 40-byte header for bit fields, else they are the header's own.
        const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
        // A header of 52 bytes or more holds three masks itself and one of 56 or more holds four,
        // whatever the compression. A shorter one has masks only for bit fields: four for
        // kAlphaBitFields, otherwise three.
        const int maskCount = size >= 56 ? 4 : size >= 52 ? 3 : !fields ? 0
                            : h.compression == kAlphaBitFields ? 4 : 3;
        for (int i = 0; i < maskCount; ++i)
            h.masks[size_t(i)] = in.U32();
        // Longer headers hold further fields that are not needed, so the reader jumps to their
        // end. After a 40-byte header it must not jump back, because the masks just read lie
        // behind it.
        if (size > 40 && !in.Seek(uint64_t(start) + size))
            return EImgStatus::Corrupt;
    } else {
        return EImgStatus::Corrupt;
    }
    // The reads above are not checked one by one; a short header shows up here. INT32_MIN is
    // refused because its absolute value does not fit an int.
    if (!in.Ok() || h.width <= 0 || height == 0 || height == INT32_MIN)
        return EImgStatus::Corrupt;
    // A negative height means that the first row in the file is the top one; from here on the
    // height is positive and topDown holds the direction.
    h.topDown = height < 0;
    h.height = int(std::abs(height));
    return EImgStatus::Ok;
}

// Accepts only the pairs of compression and depth that the row decoders below can handle.
// Run-length data must be bottom-up, and an unknown compression is refused.
bool ValidDepth(const SBmpHeader& h) {
    switch (h.compression) {
    case kRgb:
        return h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
    case kRle8:
        return h.bpp == 8 && !h.topDown;
    case kRle4:
        return h.bpp == 4 && !h.topDown;
    case kBitFields:
    case kAlphaBitFields:
        return h.bpp == 16 || h.bpp == 32;
    default:
        return false;
    }
}

QList<QRgb> ReadPalette(CImgByteReader& in, const SBmpHeader& h) {
    if (h.bpp > 8)
        return {};
    // A count of 0 or one too large for the depth means a full table: a 4-bit image with
    // colorsUsed 0 reads 16 entries. For icons this count also decides where the pixels begin.
    const uint32_t count = h.colorsUsed == 0 || h.colorsUsed > (1u << h.bpp) ? 1u << h.bpp
                                                                              : h.colorsUsed;
    QList<QRgb> colors;
    for (uint32_t i = 0; i < count; ++i) {
        const uchar* p = in.Take(uint64_t(h.paletteEntry));
        if (!p)
            break;  // short tables exist in the wild; missing entries stay black
        colors.append(qRgb(p[2], p[1], p[0]));
    }
    return colors;
}

// One channel of a bit-field pixel scaled to 8 bits.
struct SChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // The shift is the number of zero bits below the mask and max is the largest value the channel
    // can hold: 0x03E0 gives shift 5 and max 31.
    explicit SChannel(uint32_t m) : mask(m) {
        if (!m)
            return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    uint8_t Of(uint32_t pixel) const {
        // For a 5-bit channel 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131, rounded down. An
        // empty mask has max 0 and yields 0, which also avoids a division by zero.
        return max ? uint8_t(((pixel & mask) >> shift) * 255 / max) : 0;
    }
};

struct SBmpJob {
    SBmpHeader header;
    CImgDecodeContext& context;
    QImage pixels;
    bool icon = false;
};

// Maps a row in file order to an image row. In a bottom-up image of height 4, file row 0 is image
// row 3.
int RowOf(const SBmpHeader& h, int fileRow) { return h.topDown ? fileRow : h.height - 1 - fileRow; }

void UnpackIndexed(const uchar* src, int bpp, int width, uchar* dst) {
    const int perByte = 8 / bpp;
    const int mask = (1 << bpp) - 1;
    for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits. With 4 bits per pixel x = 0 gives shift 4
        // and x = 1 gives shift 0; with 1 bit x = 0 gives shift 7.
        const int shift = 8 - bpp * (x % perByte + 1);
        dst[x] = uchar((src[x / perByte] >> shift) & mask);
    }
}

void UnpackFields(const uchar* src, const SBmpHeader& h, const SChannel (&c)[4], uchar* dst,
                  bool alpha) {
    for (int x = 0; x < h.width; ++x) {
        const uint32_t p = h.bpp == 16 ? qFromLittleEndian<uint16_t>(src + x * 2)
                                       : qFromLittleEndian<uint32_t>(src + x * 4);
        uchar* d = dst + x * (alpha ? 4 : 3);
        // The masks are stored as R, G, B, A but the image bytes run B, G, R and then alpha, hence
        // the reversed indices.
        d[0] = c[2].Of(p);
        d[1] = c[1].Of(p);
        d[2] = c[0].Of(p);
        if (alpha)
            d[3] = c[3].Of(p);
    }
}

// The masks that plain 16- and 32-bit files imply; 32-bit icons carry alpha.
SBmpHeader WithDefaultMasks(SBmpHeader h, bool icon) {
    // For uncompressed pixels these replace any masks a longer header held, so a 32-bit file
    // without bit fields gets no alpha channel.
    if (h.compression == kRgb && h.bpp == 16)
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    else if (h.compression == kRgb && h.bpp == 32)
        h.masks = {0xFF0000, 0xFF00, 0xFF, icon ? 0xFF000000u : 0};
    return h;
}

EImgStatus DecodeRows(CImgByteReader& in, SBmpJob& job) {
    const SBmpHeader& h = job.header;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, or 16 bytes. The 64-bit product keeps wide images from overflowing.
    const int64_t stride = ((int64_t(h.width) * h.bpp + 31) / 32) * 4;
    const SChannel channels[4] = {SChannel(h.masks[0]), SChannel(h.masks[1]), SChannel(h.masks[2]),
                                  SChannel(h.masks[3])};
    const bool alpha = job.pixels.format() == QImage::Format_ARGB32;
    for (int row = 0; row < h.height; ++row) {
        const uchar* src = in.Take(uint64_t(stride));
        if (!src)
            return EImgStatus::Corrupt;
        uchar* dst = job.pixels.scanLine(RowOf(h, row));
        // 8-bit indices and 24-bit B, G, R pixels already have the image's layout. Only the pixel
        // bytes are copied, not the padding.
        if (h.bpp == 8 || h.bpp == 24)
            memcpy(dst, src, size_t(h.width) * size_t(h.bpp / 8));
        else if (h.bpp < 8)
            UnpackIndexed(src, h.bpp, h.width, dst);
        else
            UnpackFields(src, h, channels, dst, alpha);
        // Band is called after every 16 rows and after the last one; a height of 40 reports 16, 32
        // and 40.
        if (((row + 1) % kBandRows == 0 || row + 1 == h.height) && !job.context.Band(row + 1, h.height))
            return EImgStatus::Aborted;
    }
    return EImgStatus::Ok;
}

// RLE8 and RLE4: runs and literal stretches per row, bottom-up, with end-of-line,
// end-of-bitmap and delta codes. Pixels beyond the width are dropped.
EImgStatus DecodeRle(CImgByteReader& in, SBmpJob& job) {
    const SBmpHeader& h = job.header;
    const bool four = h.compression == kRle4;
    // Deltas, short lines and an early end leave pixels unwritten, so all of them start as index
    // 0.
    job.pixels.fill(0);
    int64_t x = 0, y = 0;
    auto put = [&](int index) {
        if (x < h.width && y < h.height)
            job.pixels.scanLine(RowOf(h, int(y)))[x] = uchar(index);
        // The position advances even when the pixel is dropped, so an overlong run does not spill
        // into the next row.
        ++x;
    };
    // Ends at the end-of-bitmap code or once y passes the last row, so a stream without that code
    // after its last line is accepted. Running out of data earlier is Corrupt.
    while (y < h.height) {
        const int n = in.U8(), code = in.U8();
        if (!in.Ok())
            return EImgStatus::Corrupt;
        if (n > 0) {
            // An RLE4 run alternates the two halves of its byte: length 5 with code 0x12 writes 1,
            // 2, 1, 2, 1.
            for (int i = 0; i < n; ++i)
                put(four ? (i % 2 ? code & 15 : code >> 4) : code);
        } else if (code == 0 || code == 1) {
            if (code == 1)
                break;
            x = 0;
            if (++y % kBandRows == 0 && !job.context.Band(y, h.height))
                return EImgStatus::Aborted;
        } else if (code == 2) {
            // A delta moves right and down from the current position; unlike end-of-line it does
            // not return x to 0.
            x += in.U8();
            y += in.U8();
        } else {
            // Literal stretches are padded to an even number of bytes. Five RLE4 pixels need 3
            // bytes and take 4; five RLE8 pixels need 5 and take 6.
            const int bytes = four ? (code + 1) / 2 : code;
            const uchar* p = in.Take(uint64_t(bytes + (bytes & 1)));
            if (!p)
                return EImgStatus::Corrupt;
            for (int i = 0; i < code; ++i)
                put(four ? (i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
        }
    }
    // The loop can end between two band reports, so completion is reported here, and an abort
    // still counts at this point.
    return job.context.Band(h.height, h.height) ? EImgStatus::Ok : EImgStatus::Aborted;
}

QImage::Format LayoutOf(const SBmpHeader& h, bool icon) {
    if (h.bpp <= 8)
        return QImage::Format_Indexed8;
    // Alpha is kept only at 32 bits; a 16-bit image with an alpha mask becomes BGR888 and loses
    // it.
    if (h.bpp == 32 && (icon || h.masks[3] != 0))
        return QImage::Format_ARGB32;
    return QImage::Format_BGR888;
}

// Allocates for the checked header, then reads the pixels at the reader's position.
EImgStatus DecodePixels(CImgByteReader& in, SBmpJob& job, const QList<QRgb>& colors) {
    const SBmpHeader& h = job.header;
    if (EImgStatus s = job.context.Allocate(h.width, h.height, LayoutOf(h, job.icon), job.pixels);
        s != EImgStatus::Ok)
        return s;
    if (h.bpp <= 8) {
        QList<QRgb> table = colors;
        // Pixels may hold indices beyond a short palette, so the table is filled up to 256 entries
        // with black and every 8-bit index has a colour.
        table.resize(256, qRgb(0, 0, 0));
        job.pixels.setColorTable(table);
    }
    return h.compression == kRle8 || h.compression == kRle4 ? DecodeRle(in, job) : DecodeRows(in, job);
}

// The AND mask of an icon: a set bit is a transparent pixel.
void ApplyIconMask(CImgByteReader& in, const SBmpHeader& h, CImgImage& image) {
    const int64_t stride = ((int64_t(h.width) + 31) / 32) * 4;
    // Every depth is brought to ARGB32 first, because the mask needs an alpha channel to write to.
    QImage pixels = image.Pixels().convertToFormat(QImage::Format_ARGB32);
    bool anyAlpha = false;
    if (image.Pixels().format() == QImage::Format_ARGB32)
        for (int y = 0; y < h.height && !anyAlpha; ++y)
            for (int x = 0; x < h.width && !anyAlpha; ++x)
                anyAlpha = qAlpha(reinterpret_cast<const QRgb*>(pixels.constScanLine(y))[x]) != 0;
    // One pixel with a nonzero alpha is enough to trust the image's own alpha; the mask then stays
    // unread and the image unchanged.
    if (anyAlpha)
        return;
    for (int row = 0; row < h.height; ++row) {
        const uchar* mask = in.Take(uint64_t(stride));
        auto* dst = reinterpret_cast<QRgb*>(pixels.scanLine(RowOf(h, row)));
        for (int x = 0; x < h.width; ++x) {
            // The highest bit is the leftmost pixel. When the data ends early the mask is null,
            // and the remaining rows become opaque instead of failing the icon.
            const bool clear = mask && (mask[x / 8] >> (7 - x % 8) & 1);
            // Pixels that are not masked get alpha 255. Without this, a 32-bit icon whose alpha is
            // 0 throughout would be invisible.
            dst[x] = clear ? qRgba(0, 0, 0, 0) : (dst[x] | 0xFF000000u);
        }
    }
    image.SetPixels(std::move(pixels));
}

} // namespace

EImgStatus CImgBmpDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    CImgByteReader in(bytes, false);
    // The file starts with the letters BM, which read as a little-endian number are 0x4D42.
    if (in.U16() != 0x4D42)
        return EImgStatus::Corrupt;
    // Skips the file size and two reserved fields, none of which is needed.
    in.Skip(8);
    const uint32_t pixelsAt = in.U32();
    SBmpHeader h;
    if (EImgStatus s = ReadHeader(in, h); s != EImgStatus::Ok)
        return s;
    // The facts are filled before the depth and size checks, so they are set even when the pixels
    // are then refused.
    SImgFileFacts& facts = out.Facts();
    facts.fullWidth = h.width;
    facts.fullHeight = h.height;
    facts.dpiX = h.dpiX;
    facts.dpiY = h.dpiY;
    facts.libraryFormat = ImgLibraryCode::Bmp;
    if (!ValidDepth(h))
        return EImgStatus::Corrupt;
    if (context.Request().factsOnly)
        return EImgStatus::Ok;
    if (EImgStatus s = context.CheckSize(h.width, h.height, 4); s != EImgStatus::Ok)
        return s;
    const QList<QRgb> colors = ReadPalette(in, h);
    // The palette is read right behind the header, but the pixels may start after a gap, so the
    // file's own offset is used.
    if (!in.Seek(pixelsAt))
        return EImgStatus::Corrupt;
    SBmpJob job{WithDefaultMasks(h, false), context, {}, false};
    if (EImgStatus s = DecodePixels(in, job, colors); s != EImgStatus::Ok)
        return s;
    out.SetPixels(std::move(job.pixels));
    return EImgStatus::Ok;
}

EImgStatus CImgBmpDecoder::DecodeIconDib(const uchar* data, qsizetype size,
                                         CImgDecodeContext& context, CImgImage& out) {
    CImgByteReader in(data, size, false);
    SBmpHeader h;
    if (EImgStatus s = ReadHeader(in, h); s != EImgStatus::Ok)
        return s;
    h.height /= 2;
    // Halving turns a height of 1 into 0, which is refused here. Icons must also be bottom-up and
    // uncompressed.
    if (h.height < 1 || h.topDown || h.compression != kRgb || !ValidDepth(h))
        return EImgStatus::Corrupt;
    out.Facts().fullWidth = h.width;
    out.Facts().fullHeight = h.height;
    if (EImgStatus s = context.CheckSize(h.width, h.height, 4); s != EImgStatus::Ok)
        return s;
    const QList<QRgb> colors = ReadPalette(in, h);
    SBmpJob job{WithDefaultMasks(h, true), context, {}, true};
    if (EImgStatus s = DecodePixels(in, job, colors); s != EImgStatus::Ok)
        return s;
    out.SetPixels(std::move(job.pixels));
    // This has to follow DecodePixels, which leaves the reader at the first mask row, and
    // SetPixels, since the mask is applied to the image stored in out.
    ApplyIconMask(in, h, out);
    return EImgStatus::Ok;
}
