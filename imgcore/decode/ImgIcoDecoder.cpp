/*
 * Reads an icon file's directory, picks one entry and decodes that entry alone. ReadDirectory
 * checks the byte range of each entry first, so Decode can point into the file at the chosen one
 * without a second check. The first 8 bytes of the entry decide between the PNG and the BMP
 * decoder. The entry is decoded into a local image, so a failure leaves the caller's image as it
 * was.
 */
#include "ImgIcoDecoder.h"

#include "ImgBmpDecoder.h"
#include "ImgByteReader.h"
#include "ImgPngDecoder.h"

#include <vector>

namespace {

struct SIcoEntry {
    int width;
    int height;
    int bpp;
    uint32_t size;
    uint32_t offset;
};

// Entries whose bytes lie inside the file; an entry outside it makes the file corrupt.
EImgStatus ReadDirectory(CImgByteReader& in, std::vector<SIcoEntry>& entries) {
    const uint16_t reserved = in.U16(), type = in.U16(), count = in.U16();
    // Each entry takes 16 bytes, so a count of 3 needs 48 more bytes after the 6-byte header; a
    // count the file cannot hold is refused before the loop.
    if (!in.Ok() || reserved != 0 || (type != 1 && type != 2) || count == 0 ||
        uint64_t(count) * 16 > uint64_t(in.Remaining()))
        return EImgStatus::Corrupt;
    for (int i = 0; i < count; ++i) {
        SIcoEntry e {};
        e.width = in.U8();
        e.height = in.U8();
        in.Skip(4);
        e.bpp = in.U16();
        e.size = in.U32();
        e.offset = in.U32();
        // The offset is tested first, so the subtraction cannot wrap as a 32-bit offset + size
        // could. The minimum of 8 bytes lets Decode compare the PNG signature without reading past
        // the entry.
        if (e.offset > uint64_t(in.Size()) || e.size > uint64_t(in.Size()) - e.offset || e.size < 8)
            return EImgStatus::Corrupt;
        // A side is stored in one byte, which cannot hold 256; 0 stands for it.
        e.width = e.width ? e.width : 256;
        e.height = e.height ? e.height : 256;
        entries.push_back(e);
    }
    return EImgStatus::Ok;
}

// A limit of 0 or less does not count. With neither limit set nothing covers, and ChooseForBox
// falls back to the largest entry.
bool Covers(const SIcoEntry& e, int minWidth, int minHeight) {
    return (minWidth > 0 || minHeight > 0) && (minWidth <= 0 || e.width >= minWidth) &&
           (minHeight <= 0 || e.height >= minHeight);
}

int64_t Area(const SIcoEntry& e) { return int64_t(e.width) * e.height; }

// Larger area first; at equal area the deeper entry.
bool Larger(const SIcoEntry& a, const SIcoEntry& b) {
    return Area(a) != Area(b) ? Area(a) > Area(b) : a.bpp > b.bpp;
}

// With entries of 16, 32 and 48 pixels square, a 24 x 24 box gets 32 and a 64 x 64 box gets 48.
// The list must not be empty, since entry 0 is read as the first candidate; ReadDirectory refuses
// a count of 0.
int ChooseForBox(const std::vector<SIcoEntry>& entries, int minWidth, int minHeight) {
    int covering = -1, largest = 0;
    for (int i = 0; i < int(entries.size()); ++i) {
        const SIcoEntry& e = entries[size_t(i)];
        if (Larger(e, entries[size_t(largest)]))
            largest = i;
        if (!Covers(e, minWidth, minHeight))
            continue;
        const SIcoEntry* c = covering < 0 ? nullptr : &entries[size_t(covering)];
        if (!c || Area(e) < Area(*c) || (Area(e) == Area(*c) && e.bpp > c->bpp))
            covering = i;
    }
    return covering >= 0 ? covering : largest;
}

} // namespace

EImgStatus CImgIcoDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    CImgByteReader in(bytes, false);
    std::vector<SIcoEntry> entries;
    if (EImgStatus s = ReadDirectory(in, entries); s != EImgStatus::Ok)
        return s;
    const SImgDecodeRequest& request = context.Request();
    const int page = request.allowEmbedded
                         ? ChooseForBox(entries, request.minWidth, request.minHeight)
                         : request.page;
    if (page < 0 || page >= int(entries.size()))
        return EImgStatus::Unsupported;
    const SIcoEntry& entry = entries[size_t(page)];
    const char* data = bytes.constData() + entry.offset;
    CImgImage image;
    const EImgStatus status =
        QByteArray::fromRawData(data, 8) == "\x89PNG\r\n\x1A\n"
            ? CImgPngDecoder::Decode(QByteArray::fromRawData(data, qsizetype(entry.size)), context, image)
            : CImgBmpDecoder::DecodeIconDib(reinterpret_cast<const uchar*>(data),
                                            qsizetype(entry.size), context, image);
    if (status != EImgStatus::Ok)
        return status;
    // The pixels are handed over and the facts written anew, with the size of the decoded image
    // and not the one the directory claims.
    out.SetPixels(image.Pixels());
    SImgFileFacts& facts = out.Facts();
    facts.fullWidth = image.Width();
    facts.fullHeight = image.Height();
    facts.libraryFormat = ImgLibraryCode::Ico;
    facts.page = page;
    facts.pageCount = int32_t(entries.size());
    return EImgStatus::Ok;
}
