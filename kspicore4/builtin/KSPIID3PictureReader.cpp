#include "KSPIID3PictureReader.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

constexpr qsizetype kHeaderSize = 10;

uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Seven bits per byte; a byte with its top bit set is not a valid syncsafe byte.
bool SyncSafe(const uint8_t* p, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] & 0x80)
            return false;
        value = (value << 7) | p[i];
    }
    return true;
}

// Undoes unsynchronisation: every 0x00 that follows 0xFF was inserted by the writer.
QByteArray Resynchronise(QByteArrayView data) {
    QByteArray out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        out.append(data[i]);
        if (uint8_t(data[i]) == 0xFF && i + 1 < data.size() && data[i + 1] == 0)
            ++i;
    }
    return out;
}

// The frame flags that change how its data reads, for versions 3 and 4.
struct SFrameFormat {
    bool compressed = false;
    bool encrypted = false;
    bool grouped = false;
    bool unsynchronised = false;
    bool lengthIndicator = false;
};

SFrameFormat FormatOf(int version, uint16_t flags, bool tagUnsynchronised) {
    SFrameFormat format;
    if (version == 3) {
        format.compressed = flags & 0x0080;
        format.encrypted = flags & 0x0040;
        format.grouped = flags & 0x0020;
        format.lengthIndicator = format.compressed;
    } else if (version == 4) {
        format.grouped = flags & 0x0040;
        format.compressed = flags & 0x0008;
        format.encrypted = flags & 0x0004;
        format.unsynchronised = (flags & 0x0002) || tagUnsynchronised;
        format.lengthIndicator = flags & 0x0001;
    }
    return format;
}

// The frame's content with grouping, unsynchronisation and compression undone; false
// when it cannot be read (encrypted, damaged, or inflating beyond the picture limit).
bool FrameContent(QByteArrayView raw, int version, const SFrameFormat& format, QByteArray& out) {
    if (format.encrypted)
        return false;
    if (format.grouped) {
        if (raw.isEmpty())
            return false;
        raw = raw.sliced(1);
    }
    uint32_t declared = 0;
    if (format.lengthIndicator) {
        if (raw.size() < 4)
            return false;
        const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
        if (version == 4 ? !SyncSafe(p, declared) : (declared = BigEndian(p, 4), false))
            return false;
        raw = raw.sliced(4);
    }
    out = format.unsynchronised ? Resynchronise(raw) : QByteArray(raw.data(), raw.size());
    if (!format.compressed)
        return true;
    if (declared == 0 || declared >= uint32_t(KSPIID3PictureReader::kMaxPicture) + 16)
        return false;
    QByteArray inflated(qsizetype(declared), Qt::Uninitialized);
    uLongf size = declared;
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                   reinterpret_cast<const Bytef*>(out.constData()), uLong(out.size())) != Z_OK)
        return false;
    inflated.truncate(qsizetype(size));
    out = std::move(inflated);
    return true;
}

// The end of a text of the encoding that starts at the position: its terminator's last
// byte + 1, or -1 when the text runs to the end.
qsizetype SkipText(QByteArrayView data, qsizetype pos, uint8_t encoding) {
    const bool wide = encoding == 1 || encoding == 2;
    for (qsizetype i = pos; i < data.size(); i += wide ? 2 : 1) {
        if (!wide && data[i] == 0)
            return i + 1;
        if (wide && i + 1 < data.size() && data[i] == 0 && data[i + 1] == 0)
            return i + 2;
    }
    return -1;
}

// The picture data of a picture frame's content ("PIC" of version 2, "APIC" of later
// ones), or empty.
QByteArrayView PictureData(QByteArrayView content, int version) {
    if (content.size() < 2)
        return {};
    const uint8_t encoding = uint8_t(content[0]);
    qsizetype pos = 1;
    if (version == 2) {
        pos += 3; // image format
    } else {
        pos = SkipText(content, pos, 0); // MIME type, always Latin-1
        if (pos < 0)
            return {};
    }
    pos += 1; // picture type
    if (pos > content.size())
        return {};
    pos = SkipText(content, pos, encoding);
    return pos < 0 ? QByteArrayView() : content.sliced(pos);
}

bool Qualifies(QByteArrayView data) {
    return data.size() >= KSPIID3PictureReader::kMinPicture &&
           data.size() < KSPIID3PictureReader::kMaxPicture;
}

// The offset of the first frame after the header and any extended header, or -1.
qsizetype FirstFrame(QByteArrayView body, int version, uint8_t flags) {
    if (!(flags & 0x40) || version == 2)
        return 0;
    if (body.size() < 4)
        return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(body.data());
    uint32_t size = 0;
    if (version == 4) {
        if (!SyncSafe(p, size))
            return -1;
    } else {
        size = BigEndian(p, 4) + 4; // version 3 counts the size field apart
    }
    return size <= uint64_t(body.size()) ? qsizetype(size) : -1;
}

} // namespace

bool KSPIID3PictureReader::FirstPictureOfTag(const QByteArray& tag, QByteArray& picture) {
    if (tag.size() < kHeaderSize || !tag.startsWith("ID3"))
        return false;
    const auto* header = reinterpret_cast<const uint8_t*>(tag.constData());
    const int version = header[3];
    const uint8_t flags = header[5];
    uint32_t size = 0;
    if (version < 2 || version > 4 || !SyncSafe(header + 6, size))
        return false;
    // A cut tag is read as far as it goes; frames that run past its end are not used.
    QByteArrayView body = QByteArrayView(tag).sliced(kHeaderSize);
    body = body.first(std::min<qsizetype>(body.size(), size));
    const bool unsynchronised = flags & 0x80;
    QByteArray resynchronised;
    if (unsynchronised && version < 4) {
        resynchronised = Resynchronise(body);
        body = resynchronised;
    }
    const qsizetype frameHeader = version == 2 ? 6 : 10;
    qsizetype pos = FirstFrame(body, version, flags);
    while (pos >= 0 && pos + frameHeader <= body.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(body.data()) + pos;
        if (p[0] == 0)
            break; // padding
        uint32_t frameSize = 0;
        if (version == 2)
            frameSize = BigEndian(p + 3, 3);
        else if (version == 3)
            frameSize = BigEndian(p + 4, 4);
        else if (!SyncSafe(p + 4, frameSize))
            break;
        if (frameSize > uint64_t(body.size() - pos - frameHeader))
            break; // states more bytes than the tag has left
        const QByteArrayView raw = body.sliced(pos + frameHeader, frameSize);
        pos += frameHeader + frameSize;
        const bool isPicture = version == 2 ? std::memcmp(p, "PIC", 3) == 0
                                            : std::memcmp(p, "APIC", 4) == 0;
        if (!isPicture)
            continue;
        QByteArray content;
        const uint16_t frameFlags = version == 2 ? 0 : uint16_t(BigEndian(p + 8, 2));
        if (!FrameContent(raw, version, FormatOf(version, frameFlags, unsynchronised), content))
            continue;
        const QByteArrayView data = PictureData(content, version);
        if (Qualifies(data)) {
            picture = data.toByteArray();
            return true;
        }
    }
    return false;
}

bool KSPIID3PictureReader::FirstPicture(const QString& path, QByteArray& picture) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray tag = file.read(kHeaderSize);
    uint32_t size = 0;
    if (tag.size() < kHeaderSize || !tag.startsWith("ID3") ||
        !SyncSafe(reinterpret_cast<const uint8_t*>(tag.constData()) + 6, size))
        return false;
    // The stated size is at most 256 MiB by its form; a file shorter than that gives less.
    const qint64 body = std::min<qint64>(size, file.size() - kHeaderSize);
    tag.resize(kHeaderSize + body);
    tag.resize(kHeaderSize + std::max<qint64>(0, file.read(tag.data() + kHeaderSize, body)));
    return FirstPictureOfTag(tag, picture);
}
