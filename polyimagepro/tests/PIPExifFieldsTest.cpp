/*
 * Tests EXIF fields through the library's calls on three kinds of block: a new one, one taken from
 * a loaded JPEG image, and one read from a file without loading the image into a session. Calls
 * that must fail are checked beside those that succeed, and outputs are often preset to a non-zero
 * value to show that the call cleared them. Each test destroys the handles it was given.
 */
#include "PolyImagePro.h"

#include "ImgFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every kind of field goes into a new block and comes back from it.
TEST(PIPExifFields, EveryKindRoundTripsThroughANewBlock) {
    // All fields go into one block before the values are read back, so the reads also show that
    // later writes did not disturb earlier fields.
    const uint32_t exif = cNewEXIF();
    QString text;
    EXPECT_EQ(cEXIF_GetMake(exif, &text), 0);
    EXPECT_EQ(cEXIF_GetJPEGBlockSize(exif), 0u);
    EXPECT_EQ(cEXIF_PutMake(exif, "Maker"), 1);
    EXPECT_EQ(cEXIF_PutDateTimeOriginal(exif, "2024:02:29 13:05:00"), 1);
    EXPECT_EQ(cEXIF_PutOrientation(exif, 6), 1);
    // 70000 is above 65535, so the value survives only if more than 16 bits are kept.
    EXPECT_EQ(cEXIF_PutPixelXDimension(exif, 70000), 1);
    EXPECT_EQ(cEXIF_PutInteropIndex(exif, "R98"), 1);
    EXPECT_EQ(cEXIF_PutVersion(exif, "0231"), 1);
    // Refused, as it lacks the four-digit form of "0231". The later read still gives "0231", so a
    // refused write leaves the old value.
    EXPECT_EQ(cEXIF_PutVersion(exif, "2.2"), 0);
    EXPECT_EQ(cEXIF_PutGPSVersionID(exif, "2.2.0.0"), 1);
    // 300 does not fit in a byte; the version written before it must survive.
    EXPECT_EQ(cEXIF_PutGPSVersionID(exif, "2.2.0.300"), 0);
    EXPECT_EQ(cEXIF_PutGPSLatitudeRef(exif, "S"), 1);
    EXPECT_EQ(cEXIF_PutGPSLatitude(exif, 48, 30, 36), 1);
    // Degrees are not negative; the hemisphere is told by the reference, "S" above.
    EXPECT_EQ(cEXIF_PutGPSLatitude(exif, -48, 30, 36), 0);
    EXPECT_EQ(cEXIF_PutGPSAltitudeRef(exif, 1), 1);
    EXPECT_EQ(cEXIF_PutPrimaryChromaticities(exif, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06), 1);
    // The value has zero bytes inside, so it is passed and compared with its length and not as a C
    // string.
    const uint8_t method[] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'G', 'P', 'S'};
    EXPECT_EQ(cEXIF_PutGPSProcessingMethod(exif, method, sizeof method), 1);
    EXPECT_EQ(cEXIF_PutMakerNote(exif, method, 4), 1);
    EXPECT_EQ(cEXIF_PutMakerNote(exif, nullptr, 0), 1);  // removes it

    EXPECT_EQ(cEXIF_GetMake(exif, &text), 1);
    EXPECT_EQ(text, "Maker");
    EXPECT_EQ(cEXIF_GetDateTimeOriginal(exif, &text), 1);
    EXPECT_EQ(text, "2024:02:29 13:05:00");
    EXPECT_EQ(cEXIF_GetInteropIndex(exif, &text), 1);
    EXPECT_EQ(text, "R98");
    EXPECT_EQ(cEXIF_GetVersion(exif, &text), 1);
    EXPECT_EQ(text, "0231");
    EXPECT_EQ(cEXIF_GetGPSVersionID(exif, &text), 1);
    EXPECT_EQ(text, "2.2.0.0");
    int16_t orientation = 0, altitudeRef = 0;
    EXPECT_EQ(cEXIF_GetOrientation(exif, &orientation), 1);
    EXPECT_EQ(orientation, 6);
    EXPECT_EQ(cEXIF_GetGPSAltitudeRef(exif, &altitudeRef), 1);
    EXPECT_EQ(altitudeRef, 1);
    int32_t width = 0;
    EXPECT_EQ(cEXIF_GetPixelXDimension(exif, &width), 1);
    EXPECT_EQ(width, 70000);
    double d = 0, m = 0, s = 0;
    EXPECT_EQ(cEXIF_GetGPSLatitude(exif, &d, &m, &s), 1);
    // Whole numbers come back exactly, so they can be compared without a tolerance.
    EXPECT_EQ(std::tie(d, m, s), std::make_tuple(48.0, 30.0, 36.0));
    double p[6] = {};
    EXPECT_EQ(cEXIF_GetPrimaryChromaticities(exif, p, p + 1, p + 2, p + 3, p + 4, p + 5), 1);
    // The first and last of the six values are checked, which would show a reversed order of the
    // outputs.
    EXPECT_DOUBLE_EQ(p[0], 0.64);
    EXPECT_DOUBLE_EQ(p[5], 0.06);
    QByteArray bytes;
    EXPECT_EQ(cEXIF_GetGPSProcessingMethod(exif, &bytes), 1);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(method), sizeof method));
    EXPECT_EQ(cEXIF_GetMakerNote(exif, &bytes), 0);
    // Fields never written, and a null output, fail.
    EXPECT_EQ(cEXIF_GetGPSAltitude(exif, &d), 0);
    EXPECT_EQ(cEXIF_GetGPSLongitude(exif, &d, nullptr, &s), 0);
    EXPECT_GT(cEXIF_GetJPEGBlockSize(exif), 10u);
    EXPECT_EQ(cDestroyEXIF(exif), 1);
    // A destroyed block and a session handle are refused.
    EXPECT_EQ(cEXIF_PutMake(exif, "x"), 0);
    const uint32_t session = cNewSession();
    EXPECT_EQ(cEXIF_GetMake(session, &text), 0);
    EXPECT_EQ(cDestroySession(session), 1);
}

TEST(PIPExifFields, ThumbnailAndSizeOfAnImagesBlock) {
    fixtures::SJpegOptions options;
    // The thumbnail is 16 x 8 and the main image 64 x 32, so the size read below tells which of
    // them was returned.
    options.exif = fixtures::MakeExif(1, fixtures::MakeJpeg(fixtures::Pattern(16, 8)));
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 32), options);
    const uint32_t session = cNewSession();
    ASSERT_EQ(cLoadData(session, reinterpret_cast<const uint8_t*>(jpeg.constData()),
                        uint32_t(jpeg.size()), 0, 0, 0), 1);
    uint32_t exif = 0, thumb = 0;
    ASSERT_EQ(cGetImageEXIF_Info(session, &exif), 1);
    // The reported size is ten bytes more than the EXIF data, which fits the first test's demand
    // for more than 10 from a filled block.
    EXPECT_EQ(cEXIF_GetJPEGBlockSize(exif), uint32_t(options.exif.size()) + 10);
    // The thumbnail arrives as a session of its own and has to be destroyed as one, not as a
    // block.
    ASSERT_EQ(cEXIF_GetThumbnail(exif, &thumb), 1);
    int32_t w = 0, h = 0, fw = 0, fh = 0, format = 0, pages = 0, grey = 0;
    uint8_t bpp = 0;
    double gamma = 0;
    ASSERT_EQ(cGetImageInfo(thumb, &w, &h, &bpp, &fw, &fh, &format, &pages, &grey, &gamma), 1);
    EXPECT_EQ(QSize(w, h), QSize(16, 8));
    // A block without a thumbnail gives no session.
    const uint32_t empty = cNewEXIF();
    uint32_t none = 5;
    EXPECT_EQ(cEXIF_GetThumbnail(empty, &none), 0);
    EXPECT_EQ(none, 0u);
    for (uint32_t block : {exif, empty})
        EXPECT_EQ(cDestroyEXIF(block), 1);
    for (uint32_t s : {session, thumb})
        EXPECT_EQ(cDestroySession(s), 1);
}

TEST(PIPExifFields, FileMetadataWithoutPixels) {
    QTemporaryDir dir;
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(8);
    const QString path = dir.filePath("a.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::MakeJpeg(fixtures::Pattern(32, 16), options));
    // Closing writes out buffered data before the library opens the file by its path.
    file.close();
    uint32_t exif = 0, iptc = 7;
    ASSERT_EQ(cGetImageFileMetadataW(path, 0, 1, &exif, &iptc), 1);
    EXPECT_EQ(iptc, 0u);  // the file has none
    int16_t orientation = 0;
    EXPECT_EQ(cEXIF_GetOrientation(exif, &orientation), 1);
    EXPECT_EQ(orientation, 8);
    EXPECT_EQ(cDestroyEXIF(exif), 1);
    // The variable still holds the handle destroyed above; a failed call must set it to 0 so that
    // no stale handle stays with the caller.
    EXPECT_EQ(cGetImageFileMetadataW(dir.filePath("missing.jpg"), 0, 0, &exif, &iptc), 0);
    EXPECT_EQ(exif, 0u);
}
