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

} // namespace exiffixtures
