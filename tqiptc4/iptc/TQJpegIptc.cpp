#include "TQJpegIptc.h"

#include "TQExifFileIo.h"

#include "ImgExiv2.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kSoi = 0xD8;
constexpr int kEoi = 0xD9;
constexpr int kSos = 0xDA;
constexpr int kApp13 = 0xED;
const char kPhotoshop[] = "Photoshop 3.0";
constexpr long kPhotoshopBytes = sizeof kPhotoshop; // with its terminating zero

// Markers that stand alone, without a length.
bool StandsAlone(int marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The next marker, past any stray bytes and fill bytes as Exiv2 reads them; -1 at the end.
int NextMarker(Exiv2::BasicIo& io) {
    int byte = io.getb();
    while (byte != 0xFF && byte != EOF)
        byte = io.getb();
    if (byte == EOF)
        return -1;
    int marker = io.getb();
    while (marker == 0xFF)
        marker = io.getb();
    return marker == EOF ? -1 : marker;
}

// Joins the IPTC resources of the Photoshop blocks.
std::vector<Exiv2::byte> IptcOf(const std::vector<Exiv2::byte>& blocks) {
    std::vector<Exiv2::byte> iptc;
    const Exiv2::byte* at = blocks.data();
    const Exiv2::byte* const end = at + blocks.size();
    const Exiv2::byte* record = nullptr;
    uint32_t header = 0;
    uint32_t size = 0;
    while (at < end &&
           Exiv2::Photoshop::locateIptcIrb(at, long(end - at), &record, &header, &size) == 0) {
        iptc.insert(iptc.end(), record + header, record + header + size);
        at = record + header + size + (size & 1);
    }
    return iptc;
}

// The bytes of one APP13 Photoshop segment: where its marker starts and its segment ends
// in the file, and its block after the signature.
struct SPhotoshopSegment {
    long start;
    long end;
    const Exiv2::byte* block;
    long size;
};

// Walks the segments before the scan from just after the start of image, as Exiv2's
// JPEG reader finds them, and hands each APP13 Photoshop segment to found. False at
// damage: a marker missing, a length below 2 or past the end, or a read that fell short.
bool EachPhotoshopSegment(Exiv2::BasicIo& io,
                          const std::function<void(const SPhotoshopSegment&)>& found) {
    for (int marker = NextMarker(io); marker != kSos && marker != kEoi; marker = NextMarker(io)) {
        if (marker < 0)
            return false;
        if (StandsAlone(marker))
            continue;
        const long start = io.tell() - 2;
        Exiv2::byte length[2];
        if (io.read(length, 2) != 2)
            return false;
        const long payload = long(length[0] << 8 | length[1]) - 2;
        if (payload < 0 || payload > long(io.size()) - io.tell())
            return false;
        if (marker != kApp13 || payload < kPhotoshopBytes) {
            io.seek(payload, Exiv2::BasicIo::cur);
            continue;
        }
        const Exiv2::DataBuf segment = io.read(payload);
        if (segment.size_ != payload)
            return false;
        if (std::memcmp(segment.pData_, kPhotoshop, size_t(kPhotoshopBytes)) == 0)
            found({start, io.tell(), segment.pData_ + kPhotoshopBytes, payload - kPhotoshopBytes});
    }
    return true;
}

bool StartsImage(Exiv2::BasicIo& io) {
    return io.getb() == 0xFF && io.getb() == kSoi;
}

// A block as APP13 segments in a row. A segment holds at most 65,519 bytes of it; one
// that is not the last never ends where the resources so far read complete, since a
// writer that gathers segments until they do would stop there.
QByteArray PhotoshopSegments(const QByteArray& block) {
    constexpr qsizetype kMostPerSegment = 0xFFFF - 2 - kPhotoshopBytes;
    const auto* data = reinterpret_cast<const Exiv2::byte*>(block.constData());
    QByteArray segments;
    for (qsizetype at = 0; at < block.size();) {
        qsizetype size = std::min(kMostPerSegment, block.size() - at);
        while (at + size < block.size() && size > 1 &&
               Exiv2::Photoshop::valid(data, long(at + size)))
            --size;
        const uint16_t length = uint16_t(2 + kPhotoshopBytes + size);
        segments += QByteArray("\xFF\xED", 2) + char(length >> 8) + char(length & 0xFF);
        segments += QByteArray(kPhotoshop, kPhotoshopBytes) + block.mid(at, size);
        at += size;
    }
    return segments;
}

} // namespace

CTQMetadataFile::EOpen CTQJpegIptc::Read(const QString& path, Exiv2::IptcData& data) {
    data.clear();
    CTQExifFileIo io(QFile::encodeName(path).toStdString());
    if (const CTQMetadataFile::EOpen opened = CTQMetadataFile::OpenInput(io);
        opened != CTQMetadataFile::eOpened)
        return opened;
    if (!StartsImage(io))
        return CTQMetadataFile::eUnknownType;
    std::vector<Exiv2::byte> blocks;
    const bool walked = EachPhotoshopSegment(io, [&blocks](const SPhotoshopSegment& segment) {
        blocks.insert(blocks.end(), segment.block, segment.block + segment.size);
    });
    if (io.ReadFailed())
        return CTQMetadataFile::eReadFailed;
    if (!walked)
        return CTQMetadataFile::eDamaged;
    const std::vector<Exiv2::byte> iptc = IptcOf(blocks);
    CImgExiv2::Init();
    if (!iptc.empty() && Exiv2::IptcParser::decode(data, iptc.data(), uint32_t(iptc.size())) != 0)
        data.clear();
    return CTQMetadataFile::eOpened;
}

QByteArray CTQJpegIptc::JoinBlocks(const QByteArray& jpeg) {
    Exiv2::MemIo io(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    std::vector<std::pair<long, long>> places;
    QByteArray blocks;
    const auto found = [&](const SPhotoshopSegment& segment) {
        places.emplace_back(segment.start, segment.end);
        blocks.append(reinterpret_cast<const char*>(segment.block), segment.size);
    };
    if (!StartsImage(io) || !EachPhotoshopSegment(io, found) || places.size() < 2)
        return jpeg;
    QByteArray joined = jpeg.left(places.front().first) + PhotoshopSegments(blocks);
    long from = places.front().second;
    for (auto place = places.begin() + 1; place != places.end(); ++place) {
        joined += jpeg.mid(from, place->first - from);
        from = place->second;
    }
    return joined + jpeg.mid(from);
}
