#pragma once

#include <QByteArray>
#include <cstdint>
#include <zlib.h>

// ID3v2 tags written by hand, version by version, for the multimedia plug-in's tests.
namespace id3 {

inline QByteArray BigEndian(uint32_t value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(value >> (8 * i)));
    return out;
}

inline QByteArray SyncSafe(uint32_t value) {
    QByteArray out;
    for (int shift = 21; shift >= 0; shift -= 7)
        out.append(char((value >> shift) & 0x7F));
    return out;
}

// The content of a picture frame: text encoding, MIME type (version 2: image format),
// picture type, a description and the data.
inline QByteArray PictureContent(const QByteArray& data, int version = 3, char encoding = 0) {
    QByteArray content(1, encoding);
    content += version == 2 ? QByteArray("JPG") : QByteArray("image/jpeg", 11);
    content += '\x03';
    content += encoding == 1 ? QByteArray("\xFF\xFE" "c\0o\0v\0\0\0", 10) : QByteArray("cover", 6);
    return content + data;
}

inline QByteArray Frame(int version, const char* id, const QByteArray& content, uint16_t flags = 0) {
    if (version == 2)
        return QByteArray(id, 3) + BigEndian(uint32_t(content.size()), 3) + content;
    return QByteArray(id, 4) +
           (version == 4 ? SyncSafe(uint32_t(content.size())) : BigEndian(uint32_t(content.size()), 4)) +
           BigEndian(flags, 2) + content;
}

inline QByteArray Picture(int version, const QByteArray& data) {
    return Frame(version, version == 2 ? "PIC" : "APIC", PictureContent(data, version));
}

// A version 3 picture frame whose content is compressed.
inline QByteArray CompressedPicture(const QByteArray& data) {
    const QByteArray content = PictureContent(data);
    uLongf size = compressBound(uLong(content.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(content.constData()), uLong(content.size()));
    packed.truncate(qsizetype(size));
    return Frame(3, "APIC", BigEndian(uint32_t(content.size()), 4) + packed, 0x0080);
}

inline QByteArray Unsynchronise(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes) {
        out.append(c);
        if (uint8_t(c) == 0xFF)
            out.append('\0');
    }
    return out;
}

inline QByteArray Tag(int version, const QByteArray& frames, uint8_t flags = 0) {
    return QByteArray("ID3") + char(version) + '\0' + char(flags) +
           SyncSafe(uint32_t(frames.size() + 16)) + frames + QByteArray(16, '\0');
}

// A tag followed by a few bytes standing in for the audio.
inline QByteArray Mp3(const QByteArray& tag) {
    return tag + QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(64, '\x55');
}

} // namespace id3
