/*
 * Decodes the flattened composite of PSD and PSB files. Decode reads the header, then ReadSections
 * walks the length-prefixed sections in file order, which leaves the shared byte reader exactly at
 * the composite. From there CPsdChannelRows finds the rows of each channel, CPsdRowBuilder turns
 * planar rows into the image's layout, and ReadComposite runs the two row by row. The steps cannot
 * be reordered, as each starts where the reader was left. An embedded thumbnail can end the work
 * before the composite is touched.
 */
#include "ImgPsdDecoder.h"

#include "ImgByteReader.h"
#include "ImgCmyk.h"
#include "ImgJpegDecoder.h"
#include "ImgPhotoshopResources.h"

#include <vector>

namespace {

constexpr int kBandRows = 16;

enum EPsdMode { Bitmap = 0, Grey = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7, Duotone = 8 };

// Holds the file's own values, unchecked until Valid accepts them. The sizes and buffers computed
// later rely on that check.
struct SPsdHeader {
    bool big = false;  // PSB: 64-bit section lengths, 32-bit row counts
    int channels = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int mode = 0;

    // Channels the composite is made of (plus alpha for RGB with a spare channel).
    int UsedChannels() const {
        // RGB with four or more channels uses the fourth as alpha at 8 bits; at 16 bits it stays
        // at three, matching the RGBX64 layout. Channels beyond the count returned here are
        // ignored.
        switch (mode) {
        case Rgb: return channels >= 4 && depth == 8 ? 4 : 3;
        case Cmyk: return 4;
        default: return 1;
        }
    }
    // Packed bytes of one row of one channel, rounded up: a width of 10 gives 2 bytes at depth 1
    // and 20 at depth 16.
    int64_t RowBytes() const { return (int64_t(width) * depth + 7) / 8; }
};

bool Valid(const SPsdHeader& h) {
    const int maxSide = h.big ? 300000 : 30000;
    if (h.channels < 1 || h.channels > 56 || h.width < 1 || h.height < 1 || h.width > maxSide ||
        h.height > maxSide)
        return false;
    switch (h.mode) {
    case Bitmap: return h.depth == 1;
    case Indexed: return h.depth == 8;
    case Grey: case Duotone: case Multichannel: case Rgb: case Cmyk:
        // A CMYK file with three channels is refused here, since UsedChannels would ask for a
        // fourth that the file does not have.
        return (h.depth == 8 || h.depth == 16) && h.channels >= h.UsedChannels();
    default: return false;
    }
}

uint16_t DpiOf(uint32_t fixed, int unit) {
    // The value is 16.16 fixed point, and unit 2 means per centimetre: 118.11 per centimetre
    // becomes 299.9994 and is stored as 300. Clamping comes before the cast, which is undefined
    // for values out of range.
    const double perInch = unit == 2 ? fixed / 65536.0 * 2.54 : fixed / 65536.0;
    return uint16_t(std::clamp(perInch + 0.5, 0.0, 65535.0));
}

// The JFIF stream of a thumbnail resource: format 1 (JPEG), sizes, then the stream of
// the told length. Empty for the raw format and for lengths beyond the resource.
QByteArray ThumbnailStream(const QByteArray& data) {
    // Four bytes of format, 16 skipped, four of length and four left unread make up the 28 before
    // the stream.
    constexpr int kHeaderBytes = 28;
    CImgByteReader in(data, true);
    const uint32_t format = in.U32();
    in.Skip(16);
    const uint32_t length = in.U32();
    if (!in.Ok() || format != 1 || length > uint64_t(data.size() - kHeaderBytes))
        return {};
    return data.mid(kHeaderBytes, qsizetype(length));
}

void ReadResources(const QByteArray& block, SImgFileFacts& facts, QByteArray& thumbnail) {
    CImgPhotoshopResources::ForEach(block, [&facts, &thumbnail](int id, const QByteArray& data) {
        // A deep copy. The data may point straight into the file's bytes, while the facts are kept
        // beyond this call.
        const QByteArray copy(data.constData(), data.size());
        switch (id) {
        case 0x03ED: {
            CImgByteReader in(data, true);
            const uint32_t x = in.U32();
            const int xUnit = in.U16();
            in.U16();
            const uint32_t y = in.U32();
            const int yUnit = in.U16();
            // A resource that is too short leaves the resolution as it was.
            if (in.Ok()) {
                facts.dpiX = DpiOf(x, xUnit);
                facts.dpiY = DpiOf(y, yUnit);
            }
            break;
        }
        case 0x0404: facts.iptc = copy; break;
        case 0x040F: facts.icc = copy; break;
        case 0x0422: facts.exif = copy; break;
        case 0x0424: facts.xmp = copy; break;
        case 0x040C: thumbnail = ThumbnailStream(copy); break;
        default: break;
        }
    });
}

// PackBits into exactly `size` bytes; false when the data is short or overruns.
bool UnpackBits(const uchar* src, qsizetype length, uchar* dst, qsizetype size) {
    qsizetype in = 0, out = 0;
    while (out < size && in < length) {
        // The control byte is signed. From 0 to 127 it announces n + 1 literal bytes, from -1 to
        // -127 one byte repeated 1 - n times, and -128 does nothing. So 02 0A 0B 0C FE 07 unpacks
        // to 0A 0B 0C 07 07 07.
        const int n = int8_t(src[in++]);
        if (n >= 0) {
            // Both the source and the target are checked before the copy, so a damaged run can
            // neither read nor write beyond its row.
            if (n + 1 > length - in || n + 1 > size - out)
                return false;
            memcpy(dst + out, src + in, size_t(n + 1));
            in += n + 1;
            out += n + 1;
        } else if (n != -128) {
            if (in >= length || 1 - n > size - out)
                return false;
            memset(dst + out, src[in++], size_t(1 - n));
            out += 1 - n;
        }
    }
    // Input left over once the row is full is accepted; input that ends early is not.
    return out == size;
}

// Where each channel row of the composite lies: raw rows follow each other, PackBits
// rows have their lengths in a table in front of the data.
class CPsdChannelRows {
public:
    // Keeps references, so the header and the reader must outlive this object. Init expects the
    // reader at the start of the composite and must return Ok before Read is called.
    CPsdChannelRows(const SPsdHeader& h, CImgByteReader& in) : m_h(h), m_in(in) {}

    EImgStatus Init() {
        const int compression = m_in.U16();
        // An unreadable field means a damaged file, an unknown compression one that is merely not
        // supported.
        if (!m_in.Ok() || (compression != 0 && compression != 1))
            return m_in.Ok() ? EImgStatus::Unsupported : EImgStatus::Corrupt;
        m_rle = compression == 1;
        // Counts the rows of all channels in the file, because the length table lists them all,
        // used or not.
        const int64_t rows = int64_t(m_h.channels) * m_h.height;
        if (!m_rle) {
            m_dataAt = m_in.Position();
            // Only the channels in use have to be present; the rest may be cut off.
            const int64_t usedBytes = int64_t(m_h.UsedChannels()) * m_h.height * m_h.RowBytes();
            return usedBytes <= m_in.Remaining() ? EImgStatus::Ok : EImgStatus::Corrupt;
        }
        const int countBytes = m_h.big ? 4 : 2;
        if (rows * countBytes > m_in.Remaining())
            return EImgStatus::Corrupt;
        // One entry more than there are rows in use, so that the end of the last row is known as
        // well.
        const int64_t used = int64_t(m_h.UsedChannels()) * m_h.height;
        m_starts.resize(size_t(used) + 1);
        // Row data begins behind the whole table. With 5 channels of 100 rows in a PSD the table
        // takes 1000 bytes, although 8-bit RGB uses just its first 400 entries.
        m_starts[0] = m_in.Position() + rows * countBytes;
        // Running sum of the row lengths: the end of one row is the start of the next.
        for (int64_t i = 0; i < used; ++i)
            m_starts[size_t(i) + 1] = m_starts[size_t(i)] + (m_h.big ? m_in.U32() : m_in.U16());
        // Lengths are unsigned, so the starts never decrease, and testing the last one proves that
        // every row lies inside the file.
        return m_starts.back() <= m_in.Size() ? EImgStatus::Ok : EImgStatus::Corrupt;
    }

    bool Read(int channel, int y, uchar* dst) const {
        // Channels are stored one after another: channel 2, row 5 of an image 100 high is row 205.
        // The channel must be below UsedChannels.
        const int64_t row = int64_t(channel) * m_h.height + y;
        const uchar* data = m_in.Data();
        if (!m_rle) {
            memcpy(dst, data + m_dataAt + row * m_h.RowBytes(), size_t(m_h.RowBytes()));
            return true;
        }
        const int64_t at = m_starts[size_t(row)];
        return UnpackBits(data + at, qsizetype(m_starts[size_t(row) + 1] - at), dst, qsizetype(m_h.RowBytes()));
    }

private:
    const SPsdHeader& m_h;
    CImgByteReader& m_in;
    bool m_rle = false;
    qsizetype m_dataAt = 0;
    std::vector<int64_t> m_starts;
};

// Must agree with what CPsdRowBuilder::Build writes for the same header. Bitmap mode has no 1-bit
// layout here; it is widened to 8-bit grey.
QImage::Format LayoutOf(const SPsdHeader& h) {
    switch (h.mode) {
    case Indexed: return QImage::Format_Indexed8;
    case Rgb: return h.depth == 16 ? QImage::Format_RGBX64
                   : h.UsedChannels() == 4 ? QImage::Format_ARGB32 : QImage::Format_BGR888;
    case Cmyk: return QImage::Format_BGR888;
    default: return h.depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8;
    }
}

// Samples are stored high byte first: the bytes 12 34 give 0x1234 on any machine.
uint16_t Sample16(const uchar* plane, int x) { return uint16_t(plane[x * 2] << 8 | plane[x * 2 + 1]); }

// Planar channel rows into one row of the image's layout.
class CPsdRowBuilder {
public:
    CPsdRowBuilder(const SPsdHeader& h, const QByteArray& icc) : m_h(h) {
        // One row buffer per channel in use, sized like a packed row of the file and reused for
        // the whole image.
        m_planes.resize(size_t(h.UsedChannels()), std::vector<uchar>(size_t(h.RowBytes())));
        if (h.mode == Cmyk) {
            m_cmykRow.resize(size_t(h.width) * 4);
            m_cmykOk = m_cmyk.Init(icc, true);
        }
    }
    // To be asked before Build, which uses the CMYK converter without checking it.
    bool CmykReady() const { return m_h.mode != Cmyk || m_cmykOk; }
    uchar* Plane(int channel) { return m_planes[size_t(channel)].data(); }

    // Needs the planes of all used channels filled for the same image row.
    void Build(uchar* dst) {
        const int w = m_h.width;
        const bool deep = m_h.depth == 16;
        switch (m_h.mode) {
        case Bitmap:
            // The leftmost pixel is the highest bit, and a set bit is black: 0xA0 starts with 0,
            // 255, 0, 255.
            for (int x = 0; x < w; ++x)
                dst[x] = (Plane(0)[x / 8] >> (7 - x % 8) & 1) ? 0 : 255;
            break;
        case Rgb:
            for (int x = 0; x < w; ++x)
                if (deep) {
                    auto* d = reinterpret_cast<uint16_t*>(dst) + x * 4;
                    for (int c = 0; c < 3; ++c)
                        d[c] = Sample16(Plane(c), x);
                    d[3] = 0xFFFF;
                } else {
                    const int n = m_h.UsedChannels();
                    // A pixel is 3 or 4 bytes wide, in the order B, G, R and then alpha, as BGR888
                    // and little-endian ARGB32 have it.
                    uchar* d = dst + x * n;
                    d[0] = Plane(2)[x];
                    d[1] = Plane(1)[x];
                    d[2] = Plane(0)[x];
                    if (n == 4)
                        d[3] = Plane(3)[x];
                }
            break;
        case Cmyk:
            // The converter takes interleaved 8-bit samples, so deep ones keep their high byte:
            // 0x80FF becomes 0x80.
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    m_cmykRow[size_t(x) * 4 + size_t(c)] = deep ? uchar(Sample16(Plane(c), x) >> 8)
                                                                : Plane(c)[x];
            m_cmyk.ToBgr(m_cmykRow.data(), dst, w);
            break;
        // Grey, duotone, multichannel and indexed images all come from the first channel; for
        // indexed ones the bytes are palette indices.
        default:
            if (deep)
                for (int x = 0; x < w; ++x)
                    reinterpret_cast<uint16_t*>(dst)[x] = Sample16(Plane(0), x);
            else
                memcpy(dst, Plane(0), size_t(w));
            break;
        }
    }

private:
    const SPsdHeader& m_h;
    std::vector<std::vector<uchar>> m_planes;
    std::vector<uchar> m_cmykRow;
    CImgCmyk m_cmyk;
    bool m_cmykOk = true;
};

EImgStatus ReadComposite(const SPsdHeader& h, const CPsdChannelRows& rows, const QByteArray& icc,
                         CImgDecodeContext& context, QImage& pixels) {
    CPsdRowBuilder builder(h, icc);
    if (!builder.CmykReady())
        return EImgStatus::OutOfMemory;
    // Collects one row from each channel before building, so no more than one row per channel is
    // held unpacked.
    for (int y = 0; y < h.height; ++y) {
        for (int c = 0; c < h.UsedChannels(); ++c)
            if (!rows.Read(c, y, builder.Plane(c)))
                return EImgStatus::Corrupt;
        builder.Build(pixels.scanLine(y));
        if (((y + 1) % kBandRows == 0 || y + 1 == h.height) && !context.Band(y + 1, h.height))
            return EImgStatus::Aborted;
    }
    return EImgStatus::Ok;
}

// Whether the layer and mask section holds layers: its layer count is not zero (negative
// counts say the first alpha channel is the composite's transparency).
bool HasLayers(const uchar* section, uint64_t length, bool big) {
    if (length == 0)
        return false;
    CImgByteReader in(section, qsizetype(std::min<uint64_t>(length, INT64_MAX)), true);
    const uint64_t infoLength = big ? in.U64() : in.U32();
    // Fewer than two bytes leave no room for the layer count.
    if (infoLength < 2)
        return false;
    // Signed on purpose: 0xFFFF is -1 and still means that there is a layer.
    const int16_t count = int16_t(in.U16());
    return in.Ok() && count != 0;
}

// The section lengths in front of the composite: colour mode data, resources, layers.
EImgStatus ReadSections(CImgByteReader& in, const SPsdHeader& h, QList<QRgb>& colors,
                        SImgFileFacts& facts, QByteArray& thumbnail) {
    const uint32_t modeLength = in.U32();
    // Take checks the length and also steps over the section, whatever its content. Skipping it
    // would leave the next length to be read from the wrong place.
    const uchar* modeData = in.Take(modeLength);
    if (!modeData)
        return EImgStatus::Corrupt;
    if (h.mode == Indexed) {
        if (modeLength < 768)
            return EImgStatus::Corrupt;
        // The palette holds all reds, then all greens, then all blues: colour 5 is made of bytes
        // 5, 261 and 517.
        for (int i = 0; i < 256; ++i)
            colors.append(qRgb(modeData[i], modeData[256 + i], modeData[512 + i]));
    }
    const uint32_t resourcesLength = in.U32();
    const uchar* resources = in.Take(resourcesLength);
    if (!resources)
        return EImgStatus::Corrupt;
    // Wraps the section without copying it, which holds because ReadResources copies what it
    // keeps.
    ReadResources(QByteArray::fromRawData(reinterpret_cast<const char*>(resources),
                                          qsizetype(resourcesLength)), facts, thumbnail);
    const uint64_t layersLength = h.big ? in.U64() : in.U32();
    const uchar* layers = in.Take(layersLength);
    if (!layers)
        return EImgStatus::Corrupt;
    facts.layered = HasLayers(layers, layersLength, h.big);
    return EImgStatus::Ok;
}

} // namespace

EImgStatus CImgPsdDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    CImgByteReader in(bytes, true);
    SPsdHeader h;
    const uchar* signature = in.Take(4);
    const int version = in.U16();
    in.Skip(6);
    h.big = version == 2;
    h.channels = in.U16();
    // Height comes before width in the file. The cut to INT32_MAX keeps huge values from turning
    // negative, and Valid then refuses them.
    h.height = int(std::min<uint32_t>(in.U32(), INT32_MAX));
    h.width = int(std::min<uint32_t>(in.U32(), INT32_MAX));
    h.depth = in.U16();
    h.mode = in.U16();
    // One test covers all the reads above. It has to come before memcmp, as the signature pointer
    // may be null when the file is too short.
    if (!in.Ok() || memcmp(signature, "8BPS", 4) != 0 || (version != 1 && version != 2))
        return EImgStatus::Corrupt;
    SImgFileFacts& facts = out.Facts();
    facts.fullWidth = h.width;
    facts.fullHeight = h.height;
    facts.libraryFormat = ImgLibraryCode::Psd;
    // A depth of 32 or mode 9 is told apart from damage. The facts are already set, so the caller
    // gets the size either way.
    if (!Valid(h))
        return h.depth == 32 || h.mode == 9 ? EImgStatus::Unsupported : EImgStatus::Corrupt;
    QList<QRgb> colors;
    QByteArray thumbnail;
    if (EImgStatus s = ReadSections(in, h, colors, facts, thumbnail); s != EImgStatus::Ok)
        return s;
    if (context.Request().factsOnly)
        return EImgStatus::Ok;
    if (EImgStatus s = context.CheckSize(h.width, h.height, 8); s != EImgStatus::Ok)
        return s;
    // If the thumbnail cannot be used, loading goes on with the composite.
    if (context.Request().allowEmbedded && !thumbnail.isEmpty() &&
        CImgJpegDecoder::DecodeEmbedded(thumbnail, context, out))
        return EImgStatus::Ok;
    CPsdChannelRows rows(h, in);
    if (EImgStatus s = rows.Init(); s != EImgStatus::Ok)
        return s;
    QImage pixels;
    if (EImgStatus s = context.Allocate(h.width, h.height, LayoutOf(h), pixels); s != EImgStatus::Ok)
        return s;
    if (h.mode == Indexed)
        pixels.setColorTable(colors);
    if (EImgStatus s = ReadComposite(h, rows, facts.icc, context, pixels); s != EImgStatus::Ok)
        return s;
    out.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}
