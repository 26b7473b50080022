#pragma once

#include "ImgFixtures.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <vector>

// JPEG files with the EXIF fields that name a colour space: sRGB, or Adobe RGB as the
// DCF 2.0 option file describes it.
namespace dcffixtures {

struct SEntry {
    uint16_t tag;
    uint16_t type; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED
    uint32_t count;
    QByteArray value;
};
using Ifd = std::vector<SEntry>;

inline QByteArray LE16(uint32_t v) {
    QByteArray b(2, '\0');
    qToLittleEndian(uint16_t(v), b.data());
    return b;
}
inline QByteArray LE32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray Rationals(std::initializer_list<std::pair<uint32_t, uint32_t>> values) {
    QByteArray b;
    for (const auto& [n, d] : values)
        b += LE32(n) + LE32(d);
    return b;
}

inline uint32_t IfdSize(const Ifd& ifd) {
    uint32_t size = 2 + 12 * uint32_t(ifd.size()) + 4;
    for (const SEntry& e : ifd)
        size += e.value.size() > 4 ? uint32_t(e.value.size() + 1) & ~1u : 0;
    return size;
}

// One directory at its offset: the entries, no next directory, then values of more than
// four bytes.
inline QByteArray WriteIfd(const Ifd& ifd, uint32_t at) {
    QByteArray head = LE16(uint32_t(ifd.size()));
    QByteArray data;
    uint32_t dataAt = at + 2 + 12 * uint32_t(ifd.size()) + 4;
    for (const SEntry& e : ifd) {
        head += LE16(e.tag) + LE16(e.type) + LE32(e.count);
        if (e.value.size() <= 4) {
            head += e.value + QByteArray(4 - e.value.size(), '\0');
            continue;
        }
        head += LE32(dataAt + uint32_t(data.size()));
        data += e.value;
        if (data.size() % 2)
            data += '\0';
    }
    return head + LE32(0) + data;
}

// A little-endian TIFF block: IFD0, the Exif directory and the interoperability one.
inline QByteArray ExifBlock(Ifd main, Ifd exif, const Ifd& interop) {
    const uint32_t mainAt = 8;
    main.push_back({0x8769, 4, 1, {}});
    exif.push_back({0xA005, 4, 1, {}});
    const uint32_t exifAt = mainAt + IfdSize(main);
    const uint32_t interopAt = exifAt + IfdSize(exif);
    main.back().value = LE32(exifAt);
    exif.back().value = LE32(interopAt);
    return QByteArray("II*\0", 4) + LE32(mainAt) + WriteIfd(main, mainAt) + WriteIfd(exif, exifAt) +
           WriteIfd(interop, interopAt);
}

// The JPEG with the block as its APP1 segment right after the start marker.
inline QByteArray JpegWithExif(const QByteArray& block, int width = 32, int height = 24) {
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(width, height));
    QByteArray segment("\xFF\xE1", 2);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + block;
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

inline QByteArray SRGBJpeg() {
    return JpegWithExif(ExifBlock({}, {{0xA001, 3, 1, LE16(1)}}, {}));
}

inline QByteArray AdobeRGBJpeg() {
    const Ifd main = {
        {0x013E, 5, 2, Rationals({{313, 1000}, {329, 1000}})},
        {0x013F, 5, 6,
         Rationals({{64, 100}, {33, 100}, {21, 100}, {71, 100}, {15, 100}, {6, 100}})}};
    const Ifd exif = {{0x9000, 7, 4, QByteArray("0221")},
                      {0xA001, 3, 1, LE16(0xFFFF)},
                      {0xA500, 5, 1, Rationals({{22, 10}})}};
    return JpegWithExif(ExifBlock(main, exif, {{0x0001, 2, 4, QByteArray("R03", 4)}}));
}

inline QByteArray UncalibratedJpeg() {
    return JpegWithExif(ExifBlock({}, {{0xA001, 3, 1, LE16(0xFFFF)}}, {}));
}

// A camera's picture: maker, model, time and exposure, in sRGB.
inline QByteArray CameraJpeg(int width, int height) {
    const Ifd main = {{0x010F, 2, 6, QByteArray("Canon", 6)},
                      {0x0110, 2, 12, QByteArray("PowerShot G", 12)},
                      {0x0132, 2, 20, QByteArray("2007:06:15 14:03:09", 20)}};
    const Ifd exif = {{0x829A, 5, 1, Rationals({{1, 800}})},
                      {0x829D, 5, 1, Rationals({{45, 10}})},
                      {0x8827, 3, 1, LE16(100)},
                      {0x9003, 2, 20, QByteArray("2007:06:15 14:03:09", 20)},
                      {0xA001, 3, 1, LE16(1)}};
    return JpegWithExif(ExifBlock(main, exif, {}), width, height);
}

inline QByteArray PlainJpeg() {
    return fixtures::MakeJpeg(fixtures::Pattern(32, 24));
}

} // namespace dcffixtures
