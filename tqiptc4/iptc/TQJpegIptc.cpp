#include "TQJpegIptc.h"

#include "TQExifFileIo.h"

#include "ImgExiv2.h"

#include <QFile>
#include <cstring>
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
int NextMarker(CTQExifFileIo& io) {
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

} // namespace

CTQMetadataFile::EOpen CTQJpegIptc::Read(const QString& path, Exiv2::IptcData& data) {
    data.clear();
    CTQExifFileIo io(QFile::encodeName(path).toStdString());
    if (const CTQMetadataFile::EOpen opened = CTQMetadataFile::OpenInput(io);
        opened != CTQMetadataFile::eOpened)
        return opened;
    if (io.getb() != 0xFF || io.getb() != kSoi)
        return CTQMetadataFile::eUnknownType;
    std::vector<Exiv2::byte> blocks;
    for (int marker = NextMarker(io); marker != kSos && marker != kEoi; marker = NextMarker(io)) {
        if (marker < 0)
            return io.ReadFailed() ? CTQMetadataFile::eReadFailed : CTQMetadataFile::eDamaged;
        if (StandsAlone(marker))
            continue;
        Exiv2::byte length[2];
        if (io.read(length, 2) != 2)
            return CTQMetadataFile::eDamaged;
        const long payload = long(length[0] << 8 | length[1]) - 2;
        if (payload < 0 || payload > long(io.size()) - io.tell())
            return CTQMetadataFile::eDamaged;
        if (marker != kApp13 || payload < kPhotoshopBytes) {
            io.seek(payload, Exiv2::BasicIo::cur);
            continue;
        }
        const Exiv2::DataBuf segment = io.read(payload);
        if (segment.size_ != payload)
            return CTQMetadataFile::eReadFailed;
        if (std::memcmp(segment.pData_, kPhotoshop, size_t(kPhotoshopBytes)) == 0)
            blocks.insert(blocks.end(), segment.pData_ + kPhotoshopBytes, segment.pData_ + payload);
    }
    if (io.ReadFailed())
        return CTQMetadataFile::eReadFailed;
    const std::vector<Exiv2::byte> iptc = IptcOf(blocks);
    CImgExiv2::Init();
    if (!iptc.empty() && Exiv2::IptcParser::decode(data, iptc.data(), uint32_t(iptc.size())) != 0)
        data.clear();
    return CTQMetadataFile::eOpened;
}
