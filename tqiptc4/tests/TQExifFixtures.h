#pragma once

// Image files with EXIF data written through Exiv2 for the EXIF tests.

#include "ImgExiv2.h"
#include "ImgFixtures.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"

#include <QByteArray>

namespace exiffixtures {

// A camera's fields with a Canon maker note.
inline Exiv2::ExifData CameraExif() {
    Exiv2::ExifData data;
    data["Exif.Image.Make"] = "Canon";
    data["Exif.Image.Model"] = "Canon PowerShot Test";
    data["Exif.Image.Orientation"] = uint16_t(6);
    data["Exif.Photo.DateTimeOriginal"] = "2007:06:15 14:03:09";
    data["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 800);
    data["Exif.Photo.FNumber"] = Exiv2::URational(45, 10);
    data["Exif.Photo.ISOSpeedRatings"] = uint16_t(100);
    data["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    Exiv2::URationalValue latitude;
    latitude.read("48/1 51/1 2400/100");
    data.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"), &latitude);
    data["Exif.Canon.OwnerName"] = "Test Owner";
    return data;
}

// The bytes with the EXIF data put in by Exiv2's own writer.
inline QByteArray WithExif(const QByteArray& bytes, const Exiv2::ExifData& exif) {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
    image->setExifData(exif);
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

inline QByteArray PlainJpeg() { return fixtures::MakeJpeg(fixtures::Pattern(64, 48)); }
inline QByteArray CameraJpeg() { return WithExif(PlainJpeg(), CameraExif()); }
inline QByteArray CameraPng() { return WithExif(fixtures::MakePng(16, 12, 2, 8), CameraExif()); }
inline QByteArray CameraTiff() { return WithExif(fixtures::MakeTiff({}), CameraExif()); }
inline QByteArray CameraWebp() {
    return WithExif(fixtures::MakeWebp(fixtures::Pattern(16, 12).convertToFormat(QImage::Format_ARGB32), false),
                    CameraExif());
}

// The camera's fields with a thumbnail directory besides its GPS directory.
inline QByteArray CameraJpegWithThumbnail() {
    Exiv2::ExifData exif = CameraExif();
    const QByteArray thumb = fixtures::MakeJpeg(fixtures::Pattern(16, 12));
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()),
                                            long(thumb.size()));
    return WithExif(PlainJpeg(), exif);
}

// The TIFF structure inside a JPEG's first EXIF segment, to damage it in place: offsets
// count from the structure's start, as its own fields do.
class CTiffInJpeg {
public:
    explicit CTiffInJpeg(QByteArray& jpeg) : m_jpeg(jpeg) {
        const qsizetype exif = jpeg.indexOf(QByteArray("Exif\0\0", 6));
        m_tiff = exif + 6;
        m_segmentEnd = exif - 2 + (uchar(jpeg[exif - 2]) << 8 | uchar(jpeg[exif - 1]));
        m_big = jpeg[m_tiff] == 'M';
    }

    // Just past the segment, in the structure's own offsets.
    uint32_t PastTheSegment() const { return uint32_t(m_segmentEnd - m_tiff + 64); }
    uint32_t FirstIfd() const { return Get(4, 4); }
    // The offset of an entry's value field in the directory at ifd; 0 when it has none.
    uint32_t Entry(uint32_t ifd, uint16_t tag) const {
        const uint32_t count = Get(ifd, 2);
        for (uint32_t i = 0; i < count; ++i)
            if (Get(ifd + 2 + 12 * i, 2) == tag)
                return ifd + 2 + 12 * i + 8;
        return 0;
    }
    // The offset of the next directory's link of the directory at ifd.
    uint32_t NextLink(uint32_t ifd) const { return ifd + 2 + 12 * Get(ifd, 2); }
    uint32_t Get(uint32_t at, int bytes) const {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const uint32_t byte = uchar(m_jpeg[m_tiff + at + (m_big ? i : bytes - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }
    void Put(uint32_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            m_jpeg[m_tiff + at + (m_big ? bytes - 1 - i : i)] = char(value >> (8 * i));
    }

private:
    QByteArray& m_jpeg;
    qsizetype m_tiff = 0;
    qsizetype m_segmentEnd = 0;
    bool m_big = false;
};

// The camera JPEG with its GPS and thumbnail directories pointing past the EXIF segment.
inline QByteArray CameraJpegWithLostDirectories() {
    QByteArray jpeg = CameraJpegWithThumbnail();
    CTiffInJpeg tiff(jpeg);
    const uint32_t ifd0 = tiff.FirstIfd();
    tiff.Put(tiff.Entry(ifd0, 0x8825), tiff.PastTheSegment(), 4);
    tiff.Put(tiff.NextLink(ifd0), tiff.PastTheSegment() + 2, 4);
    return jpeg;
}

// The camera JPEG with a maker note that Exiv2 cannot parse: its entry count made huge.
inline QByteArray CameraJpegWithBrokenMakerNote() {
    QByteArray jpeg = CameraJpeg();
    CTiffInJpeg tiff(jpeg);
    const uint32_t exifIfd = tiff.Get(tiff.Entry(tiff.FirstIfd(), 0x8769), 4);
    tiff.Put(tiff.Get(tiff.Entry(exifIfd, 0x927C), 4), 0x7FFF, 2);
    return jpeg;
}

// The camera JPEG with its Orientation entry turned into RowsPerStrip.
inline QByteArray CameraJpegWithStripField() {
    QByteArray jpeg = CameraJpeg();
    CTiffInJpeg tiff(jpeg);
    tiff.Put(tiff.Entry(tiff.FirstIfd(), 0x0112) - 8, 0x0116, 2);
    return jpeg;
}

// A JPEG with two EXIF segments, the first with its Exif directory past its end.
inline QByteArray TwoExifSegmentsFirstDamaged() {
    QByteArray jpeg = CameraJpeg();
    Exiv2::ExifData other;
    other["Exif.Image.Make"] = "Second";
    other["Exif.Image.Artist"] = "Someone else";
    other["Exif.Photo.ISOSpeedRatings"] = uint16_t(400);
    const QByteArray second = WithExif(PlainJpeg(), other);
    const qsizetype at = second.indexOf(QByteArray("Exif\0\0", 6)) - 4;
    const qsizetype length = uchar(second[at + 2]) << 8 | uchar(second[at + 3]);
    const qsizetype firstAt = jpeg.indexOf(QByteArray("Exif\0\0", 6)) - 4;
    const qsizetype firstLength = uchar(jpeg[firstAt + 2]) << 8 | uchar(jpeg[firstAt + 3]);
    jpeg.insert(firstAt + 2 + firstLength, second.mid(at, 2 + length));
    CTiffInJpeg tiff(jpeg);
    tiff.Put(tiff.Entry(tiff.FirstIfd(), 0x8769), tiff.PastTheSegment(), 4);
    return jpeg;
}

} // namespace exiffixtures
