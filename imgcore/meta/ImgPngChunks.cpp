/*
 * Takes PNG files apart into chunks and builds new files from them without decoding pixels. Split
 * checks the structure and yields the chunks; the methods that need them then search them or write
 * a chosen sequence with Append, which computes each length and CRC afresh. WithProfile puts an
 * ICC profile in, and WithImageOf joins the pixels of one file with the other chunks of another.
 */
#include "ImgPngChunks.h"

#include "ImgIccProfile.h"

#include <QtEndian>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

struct SChunk {
    QByteArray type;
    QByteArray data;
};

// The chunks of a file, each checked against what remains; false for a damaged file.
bool Split(const QByteArray& png, std::vector<SChunk>& chunks) {
    if (!png.startsWith(kSignature))
        return false;
    qsizetype at = kSignature.size();
    // The smallest chunk has 12 bytes, 4 each for length, type and CRC. An IHDR with 13 data bytes
    // takes 25, so the next chunk starts at 8 + 25 = 33.
    while (at + 12 <= png.size()) {
        const auto* p = reinterpret_cast<const uchar*>(png.constData()) + at;
        const uint32_t length = qFromBigEndian<uint32_t>(p);
        if (length > uint64_t(png.size() - at - 12))
            return false;
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, qsizetype(length))});
        at += 12 + qsizetype(length);
        // Only a file that starts with IHDR and reaches IEND is accepted; bytes after IEND are
        // ignored.
        if (chunks.back().type == "IEND")
            return chunks.front().type == "IHDR";
    }
    return false;
}

void Append(QByteArray& out, const SChunk& chunk) {
    uchar length[4];
    qToBigEndian(uint32_t(chunk.data.size()), length);
    out.append(reinterpret_cast<const char*>(length), 4);
    // The CRC covers type and data but not the length, so it is counted from here.
    const qsizetype start = out.size();
    out.append(chunk.type).append(chunk.data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start),
                      uInt(out.size() - start));
    uchar crcBytes[4];
    qToBigEndian(uint32_t(crc), crcBytes);
    out.append(reinterpret_cast<const char*>(crcBytes), 4);
}

bool Compress(const QByteArray& in, QByteArray& out) {
    // compressBound gives room for the worst case; compress2 then sets size to what it used, and
    // the array shrinks to that.
    uLongf size = compressBound(uLong(in.size()));
    out.resize(qsizetype(size));
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(in.constData()), uLong(in.size()), 9) != Z_OK)
        return false;
    out.resize(qsizetype(size));
    return true;
}

bool IsKeywordChar(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF); }

} // namespace

bool CImgPngChunks::Has(const QByteArray& png, const QByteArray& type) {
    std::vector<SChunk> chunks;
    return Split(png, chunks) &&
           std::any_of(chunks.begin(), chunks.end(), [&](const SChunk& c) { return c.type == type; });
}

QByteArray CImgPngChunks::ProfileName(const QString& description) {
    // A PNG keyword has 1 to 79 printable Latin-1 characters without leading, trailing or doubled
    // spaces. simplified settles the spaces; a name that breaks another rule is replaced, not
    // shortened.
    const QString name = description.simplified();
    bool ok = !name.isEmpty() && name.size() <= 79;
    for (QChar c : name)
        ok = ok && IsKeywordChar(c.unicode());
    return ok ? name.toLatin1() : QByteArray("ICC profile");
}

bool CImgPngChunks::WithProfile(const QByteArray& png, const QByteArray& icc, QByteArray& out) {
    std::vector<SChunk> chunks;
    SChunk profile{"iCCP", ProfileName(CImgIccProfile::Description(icc))};
    QByteArray compressed;
    // Both steps come before out is touched, so a failure leaves it as it was.
    if (!Split(png, chunks) || !Compress(icc, compressed))
        return false;
    // The first zero ends the name, and the second is the compression method, deflate. After the
    // 11-byte name "ICC profile" the compressed data starts at offset 13.
    profile.data.append('\0').append('\0').append(compressed);
    out = kSignature;
    for (const SChunk& chunk : chunks) {
        if (chunk.type == "iCCP" || chunk.type == "sRGB")
            continue;
        Append(out, chunk);
        // PNG wants iCCP ahead of PLTE and IDAT, which a place right after IHDR ensures.
        if (chunk.type == "IHDR")
            Append(out, profile);
    }
    return true;
}

bool CImgPngChunks::WithImageOf(const QByteArray& original, const QByteArray& encoded,
                                bool quarterTurn, QByteArray& out) {
    std::vector<SChunk> old, fresh;
    if (!Split(original, old) || !Split(encoded, fresh))
        return false;
    out = kSignature;
    bool dataWritten = false;
    // Palette and transparency chunks come from the original, so the encoded image must use the
    // same colour type and palette.
    for (SChunk& chunk : old) {
        if (chunk.type == "IHDR") {
            Append(out, fresh.front());
        } else if (chunk.type == "IDAT") {
            // The first IDAT of the original stands for all of them.
            if (!dataWritten) {
                // Written together, the IDAT chunks stay consecutive, as PNG requires.
                for (const SChunk& f : fresh)
                    if (f.type == "IDAT")
                        Append(out, f);
            }
            dataWritten = true;
        } else {
            // The data is 4 bytes for x, 4 for y and 1 for the unit. A quarter turn makes 2835 by
            // 5669 into 5669 by 2835, with the unit byte still last.
            if (chunk.type == "pHYs" && quarterTurn && chunk.data.size() == 9)
                chunk.data = chunk.data.mid(4, 4) + chunk.data.mid(0, 4) + chunk.data.mid(8);
            Append(out, chunk);
        }
    }
    return dataWritten;
}
