#include "ImgMetadataFile.h"

#include "ImgExiv2.h"
#include "ImgTiffFixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

Exiv2::ExifData TurnedCameraExif() {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Camera";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(21);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(13);
    return exif;
}

// A TIFF whose EXIF says it is turned: Exiv2 writes such a file's changed fields in place,
// into the buffer it reads.
QByteArray TurnedCameraTiff() {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(fixtures::MakeTiff({}));
    image->setExifData(TurnedCameraExif());
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

int64_t Orientation(const QByteArray& bytes) {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
    const auto it = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    return it == image->exifData().end() ? 0 : it->toLong();
}

} // namespace

// The bytes handed in are the caller's, and may be shared with other arrays: what is
// written comes back as new bytes and theirs stay as they were.
TEST(ImgMetadataFile, WritesIntoATiffLeaveTheCallersBytesAsTheyWere) {
    const QByteArray tiff = TurnedCameraTiff();
    ASSERT_EQ(Orientation(tiff), 6);
    const QByteArray before(tiff.constData(), tiff.size());
    const QByteArray exif = CImgExiv2::EncodeExif(TurnedCameraExif(), Exiv2::littleEndian);
    struct SCase {
        const char* name;
        std::function<QByteArray(const QByteArray&)> write;
    };
    const SCase cases[] = {
        {"reset orientation", [](const QByteArray& bytes) { return CImgMetadataFile::ResetOrientation(bytes, true); }},
        {"with EXIF", [&](const QByteArray& bytes) { return CImgMetadataFile::WithExif(bytes, exif, 13, 21, true); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray shared = tiff;
        const QByteArray written = c.write(shared);
        EXPECT_EQ(Orientation(written), 1);
        EXPECT_EQ(shared, before);
        EXPECT_EQ(tiff, before);
        EXPECT_EQ(Orientation(tiff), 6);
    }
}
