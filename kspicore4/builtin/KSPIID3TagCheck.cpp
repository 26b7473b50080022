#include "KSPIID3TagCheck.h"

#include <QFile>
#include <algorithm>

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
// Frame sizes of a version 3 tag count the bytes after this is undone.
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

// The bytes that the frame flags of versions 3 and 4 put before the frame's data
// (grouping, encryption, data length), or -1 for a compressed frame: id3lib's inflating
// reader frees memory it does not own even on a valid compressed frame, so such a tag is
// never handed to it.
qsizetype ExtrasOf(int version, uint16_t flags) {
    if (version == 3)
        return flags & 0x0080 ? -1 : (flags & 0x0040 ? 1 : 0) + (flags & 0x0020 ? 1 : 0);
    if (version == 4) {
        return flags & 0x0008 ? -1
                              : (flags & 0x0040 ? 1 : 0) + (flags & 0x0004 ? 1 : 0) +
                                    (flags & 0x0001 ? 4 : 0);
    }
    return 0;
}

// Where id3lib starts on the frames, counted from the end of the tag header, or -1 when
// that header is one to keep from it. id3lib takes no length from an extended header.
// For version 3 it skips 10 bytes, 14 when the extended flags are not zero; for version
// 4 the size, the count of flag bytes, one flag byte and, for each of its flags that
// carries data, a length byte and as many bytes. A header whose stated size says
// otherwise, or whose flag bytes id3lib cannot hold, would have the check and the
// library read different frames. The header is read as it stands in the file, before
// any unsynchronisation is undone, as id3lib reads it.
qsizetype FirstFrame(QByteArrayView body, int version, uint8_t flags) {
    if (!(flags & 0x40) || version == 2)
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(body.data());
    qsizetype first = 0;
    if (version == 3) {
        if (body.size() < 10)
            return -1;
        const bool crc = BigEndian(p + 4, 2) != 0;
        if (BigEndian(p, 4) != (crc ? 10u : 6u))
            return -1;
        first = crc ? 14 : 10;
    } else {
        uint32_t stated = 0;
        if (body.size() < 6 || !SyncSafe(p, stated) || p[4] != 1)
            return -1;
        first = 6;
        for (const uint8_t withData : {0x40, 0x20, 0x10}) {
            if (!(p[5] & withData))
                continue;
            if (first >= body.size())
                return -1;
            first += 1 + p[first];
        }
        if (stated != uint32_t(first))
            return -1;
    }
    return first <= body.size() ? first : -1;
}

// Every frame up to the padding or the end fits in the bytes that are left.
bool FramesFit(QByteArrayView body, int version) {
    const qsizetype frameHeader = version == 2 ? 6 : 10;
    qsizetype pos = 0;
    while (pos < body.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(body.data()) + pos;
        if (p[0] == 0)
            return true; // padding
        if (pos + frameHeader > body.size())
            return false;
        uint32_t frameSize = 0;
        if (version == 2)
            frameSize = BigEndian(p + 3, 3);
        else if (version == 3)
            frameSize = BigEndian(p + 4, 4);
        else if (!SyncSafe(p + 4, frameSize))
            return false;
        if (frameSize > uint64_t(body.size() - pos - frameHeader))
            return false;
        const uint16_t frameFlags = version == 2 ? 0 : uint16_t(BigEndian(p + 8, 2));
        const qsizetype extras = ExtrasOf(version, frameFlags);
        if (extras < 0 || frameSize < uint64_t(extras))
            return false;
        pos += frameHeader + frameSize;
    }
    return true;
}

} // namespace

bool KSPIID3TagCheck::CheckTag(const QByteArray& tag) {
    if (tag.size() < kHeaderSize || !tag.startsWith("ID3"))
        return true;
    const auto* header = reinterpret_cast<const uint8_t*>(tag.constData());
    const int version = header[3];
    const uint8_t flags = header[5];
    uint32_t size = 0;
    if (version < 2 || version > 4 || !SyncSafe(header + 6, size))
        return false;
    QByteArrayView body = QByteArrayView(tag).sliced(kHeaderSize);
    body = body.first(std::min<qsizetype>(body.size(), size));
    const qsizetype first = FirstFrame(body, version, flags);
    if (first < 0)
        return false;
    body = body.sliced(first);
    if ((flags & 0x80) && version < 4)
        return FramesFit(Resynchronise(body), version);
    return FramesFit(body, version);
}

bool KSPIID3TagCheck::CheckFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray tag = file.read(kHeaderSize);
    uint32_t size = 0;
    if (tag.size() < kHeaderSize || !tag.startsWith("ID3"))
        return true;
    if (!SyncSafe(reinterpret_cast<const uint8_t*>(tag.constData()) + 6, size))
        return false;
    // The stated size is at most 256 MiB by its form; a file shorter than that gives less.
    const qint64 body = std::min<qint64>(size, file.size() - kHeaderSize);
    tag.resize(kHeaderSize + body);
    tag.resize(kHeaderSize + std::max<qint64>(0, file.read(tag.data() + kHeaderSize, body)));
    return CheckTag(tag);
}
