#include "TQXMPFileStore.h"

#include "ImgExiv2.h"
#include "ImgFileReader.h"
#include "ImgJpegSegments.h"
#include "ImgFormatTable.h"
#include "ImgLimits.h"
#include "ImgLoader.h"
#include "ImgMetadataFile.h"
#include "TQMetadataFormats.h"
#include "TQProfile.h"

#include <QFileInfo>

namespace {

using EError = CTQXMP::EError;

// An APP1 segment holds 65,533 bytes after its length; the XMP one starts with its name.
constexpr size_t kMaxJpegPacket = 65533 - sizeof("http://ns.adobe.com/xap/1.0/");

bool RawEmbeddingEnabled() {
    return CTQProfile::GetInt(QStringLiteral("Settings\\XMP"),
                              QStringLiteral("Settings\\EnableRAWEmbedding"), 0) == 1;
}

EError ReadStatus(const QString& path, EImgStatus status) {
    switch (status) {
    case EImgStatus::Ok: return CTQXMP::eOK;
    case EImgStatus::TooLarge: return CTQXMP::eTooLarge;
    case EImgStatus::OutOfMemory: return CTQXMP::eNoMemory;
    default: return QFileInfo::exists(path) ? CTQXMP::eNotReadable : CTQXMP::eFileNotFound;
    }
}

EError ReadBytes(const QString& path, int64_t limit, QByteArray& bytes) {
    uint32_t crc = 0;
    return ReadStatus(path, CImgFileReader::ReadAll(path, limit, bytes, crc));
}

bool IsHeif(EImgFormatId id) {
    return id == EImgFormatId::HEIF || id == EImgFormatId::AVIF;
}

EError ReadHeif(const QString& path, std::string& packet) {
    SImgFileFacts facts;
    const EImgStatus status = CImgLoader::ReadFacts(path, SImgDecodeRequest(), facts);
    if (status != EImgStatus::Ok)
        return status == EImgStatus::UnknownFormat || status == EImgStatus::Corrupt
                   ? CTQXMP::eInvalidFormat
                   : ReadStatus(path, status);
    if (qsizetype(facts.xmp.size()) > CTQXMPFileStore::MaxPacketBytes)
        return CTQXMP::eTooLarge;
    packet.assign(facts.xmp.constData(), size_t(facts.xmp.size()));
    return CTQXMP::eOK;
}

// A JPEG's packet is found by walking its segments, without Exiv2 reading every other
// kind of metadata on the way. The segments stand before the image data, mostly in the
// first few kilobytes: a longer head, and then the whole file, is read only when the
// shorter one holds no packet.
EError ReadJpeg(const QString& path, std::string& packet) {
    for (const int64_t head : {int64_t(16) << 10, int64_t(256) << 10, SImgLimits().maxFileBytes}) {
        QByteArray bytes;
        bool whole = false;
        if (const EImgStatus status = CImgFileReader::ReadHead(path, head, bytes, whole);
            status != EImgStatus::Ok)
            return ReadStatus(path, status);
        if (!bytes.startsWith("\xFF\xD8"))
            return CTQXMP::eInvalidFormat;
        SImgFileFacts facts;
        CImgJpegSegments::ReadMetadata(bytes, facts);
        if (!facts.xmp.isEmpty() || whole) {
            packet.assign(facts.xmp.constData(), size_t(facts.xmp.size()));
            return CTQXMP::eOK;
        }
    }
    return CTQXMP::eTooLarge;
}

// Exiv2 0.27 drops a raw packet set on a PSD file: there the packet goes in as data. Other
// writers of Exiv2 also write the packet again from its data, through Exiv2's process-wide
// table of prefixes. Any packet Exiv2 reads may have bent a prefix of that table to
// another URI (a damaged file saying xmlns:exif="..."): the table goes back to Exiv2's
// own before this packet fills it.
void SetPacket(Exiv2::Image& image, EImgFormatId id, const std::string& packet) {
    Exiv2::XmpProperties::unregisterNs();
    if (id == EImgFormatId::PSD) {
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, packet) != 0)
            throw Exiv2::Error(Exiv2::kerCorruptedMetadata);
        image.setXmpData(data);
        image.writeXmpFromPacket(false);
        return;
    }
    image.setXmpPacket(packet);
    image.writeXmpFromPacket(true);
}

} // namespace

bool CTQXMPFileStore::IsXMPFile(const QString& path) {
    return QFileInfo(path).suffix().compare(u"xmp", Qt::CaseInsensitive) == 0;
}

QString CTQXMPFileStore::SidecarPath(const QString& imagePath) {
    const QFileInfo info(imagePath);
    const QString base = info.path() + u'/' + info.completeBaseName();
    const QString lower = base + QStringLiteral(".xmp");
    if (QFileInfo::exists(lower))
        return lower;
    const QString upper = base + QStringLiteral(".XMP");
    return QFileInfo::exists(upper) ? upper : lower;
}

bool CTQXMPFileStore::SidecarExists(const QString& imagePath) {
    return QFileInfo::exists(SidecarPath(imagePath));
}

bool CTQXMPFileStore::Embeds(const QString& imagePath) {
    const CTQMetadataFormats::SEntry* entry = CTQMetadataFormats::ForPath(imagePath);
    if (!entry || !entry->xmp || IsHeif(entry->id))
        return false;
    return !CImgFormatTable::IsRaw(entry->id) || RawEmbeddingEnabled();
}

CTQXMP::EError CTQXMPFileStore::ReadEmbedded(const QString& imagePath, std::string& packet) {
    packet.clear();
    if (!QFileInfo::exists(imagePath))
        return CTQXMP::eFileNotFound;
    const CTQMetadataFormats::SEntry* entry = CTQMetadataFormats::ForPath(imagePath);
    if (entry && IsHeif(entry->id))
        return ReadHeif(imagePath, packet);
    if (!entry || !entry->xmp)
        return CTQXMP::eOK;
    if (entry->id == EImgFormatId::JPEG)
        return ReadJpeg(imagePath, packet);
    QByteArray bytes;
    if (const EError error = ReadBytes(imagePath, SImgLimits().maxFileBytes, bytes); error != CTQXMP::eOK)
        return error;
    try {
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
        if (int64_t(image->xmpPacket().size()) > MaxPacketBytes)
            return CTQXMP::eTooLarge;
        packet = image->xmpPacket();
        return CTQXMP::eOK;
    } catch (const Exiv2::AnyError&) {
        return CTQXMP::eInvalidFormat;
    }
}

CTQXMP::EError CTQXMPFileStore::ReadXMPFile(const QString& path, std::string& packet) {
    QByteArray bytes;
    if (const EError error = ReadBytes(path, MaxPacketBytes, bytes); error != CTQXMP::eOK)
        return error;
    packet.assign(bytes.constData(), size_t(bytes.size()));
    return CTQXMP::eOK;
}

CTQXMP::EError CTQXMPFileStore::WriteEmbedded(const QString& imagePath, const std::string& packet) {
    const CTQMetadataFormats::SEntry* entry = CTQMetadataFormats::ForPath(imagePath);
    if (!entry || !Embeds(imagePath))
        return CTQXMP::eUnsupportedFormat;
    // Exiv2 has no extended XMP: a JPEG's packet must fit one segment.
    if (int64_t(packet.size()) > MaxPacketBytes ||
        (entry->id == EImgFormatId::JPEG && packet.size() > kMaxJpegPacket))
        return CTQXMP::eTooLarge;
    QByteArray bytes;
    if (const EError error = ReadBytes(imagePath, SImgLimits().maxFileBytes, bytes); error != CTQXMP::eOK)
        return error;
    QByteArray written;
    try {
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
        // Some raw types Exiv2 reads but cannot write XMP into.
        if (!(image->checkMode(Exiv2::mdXmp) & Exiv2::amWrite))
            return CTQXMP::eUnsupportedFormat;
        SetPacket(*image, entry->id, packet);
        image->writeMetadata();
        written = CImgExiv2::Bytes(*image);
    } catch (const Exiv2::AnyError&) {
        return CTQXMP::eInvalidFormat;
    }
    QString reason;
    return CImgMetadataFile::Replace(imagePath, written, reason) ? CTQXMP::eOK : CTQXMP::eNotWritable;
}

CTQXMP::EError CTQXMPFileStore::WriteXMPFile(const QString& path, const std::string& packet) {
    QString reason;
    const QByteArray bytes(packet.data(), qsizetype(packet.size()));
    return CImgMetadataFile::Replace(path, bytes, reason) ? CTQXMP::eOK : CTQXMP::eNotWritable;
}
