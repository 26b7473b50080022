/*
 * Collects the metadata blocks that stand before the first scan of a JPEG. Walk does the bounds
 * checks and hands out ranges that lie inside the bytes; ReadMetadata tells the blocks apart by
 * marker and leading tag. ICC chunks are gathered during the walk and joined after it, since they
 * may come in any order. Damage is not reported: the walk just ends, and blocks found until then
 * are kept.
 */
#include "ImgJpegSegments.h"

#include "ImgPhotoshopResources.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kSos = 0xDA;
// IPTC-IIM is this resource of the Photoshop block in APP13.
constexpr int kIptcResource = 0x0404;
// The lengths are given because these tags contain zero bytes, at which a plain literal would be
// cut off.
const QByteArray kExif("Exif\0\0", 6);
const QByteArray kXmp("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kPhotoshop("Photoshop 3.0\0", 14);
const QByteArray kIcc("ICC_PROFILE\0", 12);

// Visits each complete segment before the first scan with its marker and its payload's
// place; stops at the first scan header, at damage or where the bytes end.
void Walk(const QByteArray& bytes, const std::function<void(int marker, qsizetype at, qsizetype size)>& visit) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 2 || p[0] != 0xFF || p[1] != 0xD8)
        return;
    for (qsizetype at = 2;;) {
        // Leaves the position on the last 0xFF of a run, the one the marker code follows.
        while (at + 1 < size && p[at] == 0xFF && p[at + 1] == 0xFF)
            ++at;  // fill bytes
        if (at + 4 > size || p[at] != 0xFF)
            return;
        const int marker = p[at + 1];
        // The length counts its own two bytes but not the marker. A length of 18 means 16 bytes of
        // payload from at + 4, with the next marker at at + 20; below 2 the payload size would be
        // negative.
        const qsizetype length = qsizetype(p[at + 2]) << 8 | p[at + 3];
        const qsizetype end = at + 2 + length;
        if (length < 2 || end > size || marker == kSos)
            return;
        visit(marker, at + 4, length - 2);
        at = end;
    }
}

bool StartsWith(const QByteArray& bytes, qsizetype at, qsizetype size, const QByteArray& tag) {
    return size >= tag.size() && memcmp(bytes.constData() + at, tag.constData(), size_t(tag.size())) == 0;
}

// Joins the ICC chunks by their sequence numbers; empty when one is missing, doubled or
// counts differently.
QByteArray JoinProfile(const std::vector<std::pair<int, QByteArray>>& chunks, int count) {
    if (chunks.empty() || int(chunks.size()) != count)
        return {};
    // There are as many chunks as slots, and a doubled or out-of-range number is refused, so no
    // slot is still null when the chunks are appended. Chunks numbered 2 and 1 of 2 come out as 1,
    // 2.
    std::vector<const QByteArray*> ordered(size_t(count), nullptr);
    for (const auto& [sequence, data] : chunks) {
        if (sequence < 1 || sequence > count || ordered[size_t(sequence - 1)])
            return {};
        ordered[size_t(sequence - 1)] = &data;
    }
    QByteArray profile;
    for (const QByteArray* data : ordered)
        profile.append(*data);
    return profile;
}

} // namespace

void CImgJpegSegments::ReadMetadata(const QByteArray& bytes, SImgFileFacts& facts) {
    std::vector<std::pair<int, QByteArray>> iccChunks;
    int iccCount = -1;
    bool iccBroken = false;
    Walk(bytes, [&](int marker, qsizetype at, qsizetype size) {
        // The isEmpty test keeps the first EXIF block; the XMP and IPTC branches have no such test
        // and overwrite.
        if (marker == 0xE1 && facts.exif.isEmpty() && StartsWith(bytes, at, size, kExif)) {
            facts.exif = bytes.mid(at + kExif.size(), size - kExif.size());
        } else if (marker == 0xE1 && StartsWith(bytes, at, size, kXmp)) {
            facts.xmp = bytes.mid(at + kXmp.size(), size - kXmp.size());
        } else if (marker == 0xED && StartsWith(bytes, at, size, kPhotoshop)) {
            facts.iptc = CImgPhotoshopResources::Find(bytes.mid(at + kPhotoshop.size(), size - kPhotoshop.size()),
                                                      kIptcResource);
        } else if (marker == 0xE2 && StartsWith(bytes, at, size, kIcc) && size >= kIcc.size() + 2) {
            const int sequence = uchar(bytes[at + kIcc.size()]);
            const int count = uchar(bytes[at + kIcc.size() + 1]);
            // Every chunk repeats the total, and one that disagrees with the chunk before it
            // spoils the profile for good. In that case facts.icc is left untouched.
            iccBroken = iccBroken || (iccCount >= 0 && count != iccCount);
            iccCount = count;
            iccChunks.emplace_back(sequence, bytes.mid(at + kIcc.size() + 2, size - kIcc.size() - 2));
        }
    });
    if (!iccBroken)
        facts.icc = JoinProfile(iccChunks, iccCount);
}
