/*
 * Writes an image as a flat Photoshop file, section by section: header with colour table, image
 * resources, an empty layer section, then the packed planes. Encode sets the order and sends the
 * bytes through the context; the helpers above it build byte arrays or pack single rows. The rows
 * are packed in two passes, because the table of their packed sizes stands before them in the
 * file. When the context's Band returns false, the work stops with the context's StopStatus.
 */
#include "ImgPsdEncoder.h"

#include "ImgByteWriter.h"
#include "ImgPhotoshopResources.h"

#include <vector>

namespace {

constexpr int kMaxSide = 30000;  // version 1 files
enum EPsdMode : uint32_t { Grey = 1, Indexed = 2, Rgb = 3 };

QByteArray Resolution(const SImgFileFacts& facts) {
    // Fixed 16.16 pixels per inch, unit inch, width and height unit inch, for each axis.
    CImgByteWriter out(true);
    // 300 dpi becomes 300 << 16 = 0x012C0000.
    out.U32(uint32_t(facts.dpiX) << 16).U16(1).U16(1);
    out.U32(uint32_t(facts.dpiY) << 16).U16(1).U16(1);
    return out.Data();
}

QByteArray Resources(const CImgImage& image, const CImgEncodeContext& context) {
    QByteArray block;
    const SImgFileFacts& facts = image.Facts();
    if (facts.dpiX > 0 && facts.dpiY > 0)
        block += CImgPhotoshopResources::Resource(0x03ED, Resolution(facts));
    const std::pair<int, const QByteArray*> blocks[] = {
        {0x0404, &context.Iptc()}, {0x040F, &context.Icc()},
        {0x0422, &context.Exif()}, {0x0424, &context.Xmp()}};
    // Empty blocks add no resource, so an image without metadata and resolution gives zero bytes,
    // and Encode then writes a section of length 0.
    for (const auto& [id, bytes] : blocks)
        if (!bytes->isEmpty())
            block += CImgPhotoshopResources::Resource(id, *bytes);
    return block;
}

QByteArray Header(const QImage& pixels, uint32_t mode) {
    CImgByteWriter out(true);
    out.Bytes("8BPS").U16(1).Zeros(6).U16(mode == Rgb ? 3 : 1);
    out.U32(uint32_t(pixels.height())).U32(uint32_t(pixels.width())).U16(8).U16(mode);
    if (mode == Indexed) {
        const QList<QRgb> table = pixels.colorTable();
        // The table is planar, 256 reds, then 256 greens, then 256 blues: colour 5 lies at bytes
        // 5, 261 and 517. Entries past the end of a short table stay black.
        QByteArray map(768, '\0');
        for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
            map[i] = char(qRed(table[i]));
            map[256 + i] = char(qGreen(table[i]));
            map[512 + i] = char(qBlue(table[i]));
        }
        out.U32(768).Bytes(map);
    } else {
        // The length field is there in the other modes too, as zero.
        out.U32(0);
    }
    return out.Data();
}

// One plane of a row: grey and indexed rows as they are; BGR888 holds blue first and the
// planes go red, green, blue.
const uchar* PlaneRow(const QImage& pixels, int plane, int y, std::vector<uchar>& buffer) {
    const uchar* row = pixels.constScanLine(y);
    if (pixels.format() != QImage::Format_BGR888)
        return row;
    // Plane 0 takes byte 2 of each pixel, plane 2 byte 0. The buffer must hold one byte per pixel
    // of the width, and the next call overwrites it.
    for (size_t x = 0; x < buffer.size(); ++x)
        buffer[x] = row[x * 3 + 2 - size_t(plane)];
    return buffer.data();
}

// PackBits: three or more equal bytes as one repeat packet, the rest literally; at
// most 128 bytes a packet.
void PackBits(const uchar* in, int n, QByteArray& out) {
    // The bytes 5 5 5 7 8 become FE 05 (repeat three times) and 01 07 08 (two literal bytes).
    for (int i = 0; i < n;) {
        int run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run)).append(char(in[i]));
            i += run;
            continue;
        }
        int literal = 0;
        // The literal stops where three equal bytes begin. It takes at least one byte, since a run
        // of three at i was handled above, so the outer loop always moves on.
        while (i + literal < n && literal < 128 &&
               !(i + literal + 2 < n && in[i + literal] == in[i + literal + 1] &&
                 in[i + literal] == in[i + literal + 2]))
            ++literal;
        out.append(char(literal - 1)).append(reinterpret_cast<const char*>(in + i), literal);
        i += literal;
    }
}

} // namespace

bool CImgPsdEncoder::Takes(const CImgImage& image) {
    const int bpp = image.BitsPerPixel();
    return bpp == 8 || bpp == 24;
}

EImgStatus CImgPsdEncoder::Encode(const CImgImage& image, CImgEncodeContext& context) {
    if (EImgStatus s = CImgEncodeContext::CheckSize(image, kMaxSide, 3, INT64_MAX); s != EImgStatus::Ok)
        return s;
    const QImage& pixels = image.Pixels();
    const uint32_t mode = pixels.format() == QImage::Format_Indexed8  ? Indexed
                          : pixels.format() == QImage::Format_BGR888 ? Rgb
                                                                      : Grey;
    const QByteArray resources = Resources(image, context);
    CImgByteWriter sections(true);
    sections.U32(uint32_t(resources.size())).Bytes(resources).U32(0).U16(1);  // no layers, PackBits
    if (!context.Write(Header(pixels, mode)) || !context.Write(sections.Data()))
        return EImgStatus::WriteFailed;
    // The packed size of every plane's rows comes first, so each row is packed twice:
    // once to count, once to write.
    const int height = pixels.height();
    const int planes = mode == Rgb ? 3 : 1;
    const int64_t total = int64_t(2) * planes * height;
    std::vector<uchar> buffer(static_cast<size_t>(pixels.width()));
    QByteArray packed;
    CImgByteWriter counts(true);
    for (int pass = 0; pass < 2; ++pass) {
        for (int p = 0; p < planes; ++p)
            for (int y = 0; y < height; ++y) {
                packed.resize(0);
                // A row of 30000 bytes grows by at most one header per 128 literal bytes, to
                // 30235, so its size fits the 16-bit count.
                PackBits(PlaneRow(pixels, p, y, buffer), pixels.width(), packed);
                if (pass == 0)
                    counts.U16(uint32_t(packed.size()));
                else
                    context.Write(packed);
                // Progress runs over both passes: with 3 planes of 100 rows, row 49 of plane 0 in
                // pass 1 gives (3 + 0) * 100 + 50 = 350 of 600.
                const int64_t done = (int64_t(pass) * planes + p) * height + y + 1;
                if ((y + 1) % kImgEncodeBandRows == 0 && !context.Band(done, total))
                    return context.StopStatus();
            }
        if (pass == 0)
            context.Write(counts.Data());
    }
    return context.WriteFailed() ? EImgStatus::WriteFailed : EImgStatus::Ok;
}
