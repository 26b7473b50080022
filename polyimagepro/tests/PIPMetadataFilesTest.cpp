/*
 * Checks how EXIF, IPTC, XMP and colour profiles travel between image files. The tests write
 * generated images to a temporary directory, build or read an EXIF block behind a uint32_t handle,
 * hand it to cMergeMetadataW with a source and a target path, and then inspect the target through
 * Exiv2, through the library's own getters, or both. A handle of 0 stands for no block. A block
 * handle stays usable across several calls until cDestroyEXIF or cDestroyIPTC ends it.
 */
#include "PolyImagePro.h"

#include "PIPFileFixtures.h"

#include "ImgGifFixtures.h"
#include "ImgHeifFixtures.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "ImgWebpFixtures.h"

#include <gtest/gtest.h>

using fixtures::ReadBytes;
using fixtures::WriteFile;

namespace {

// GoogleTest constructs a new fixture for each test, so m_dir is a separate directory per test and
// is removed with its files when the test ends. Equal file names in two tests therefore cannot
// collide.
class PIPMetadataFiles : public testing::Test {
protected:
    QTemporaryDir m_dir;

    QString Jpeg(const QString& name, const QByteArray& exif = {}) {
        fixtures::SJpegOptions options;
        options.exif = exif;
        return WriteFile(m_dir, name, fixtures::MakeJpeg(fixtures::Pattern(32, 16), options));
    }
};

// Every GPS field the block takes, filled the way a whole GPS record is written.
uint32_t GpsBlock() {
    // The caller owns this handle and ends it with cDestroyEXIF. The checks below are EXPECT
    // because GoogleTest's ASSERT macros only work in functions that return void.
    const uint32_t exif = cNewEXIF();
    // EXIF puts an eight-byte character code in front of this kind of text, here ASCII and three
    // zeros. Spelling the arrays out as single characters leaves no closing zero, so sizeof gives
    // exactly 8 + 3 = 11 and 8 + 4 = 12 bytes.
    const uint8_t method[] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'G', 'P', 'S'};
    const uint8_t area[] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'A', 'l', 'p', 's'};
    EXPECT_EQ(cEXIF_PutGPSVersionID(exif, "2.2.0.0"), 1);
    // Degrees, minutes and seconds are passed without a sign; the hemisphere is carried by the
    // reference letter alone, so S and W here are what make the position south and west.
    EXPECT_EQ(cEXIF_PutGPSLatitudeRef(exif, "S"), 1);
    EXPECT_EQ(cEXIF_PutGPSLatitude(exif, 48, 30, 36), 1);
    EXPECT_EQ(cEXIF_PutGPSLongitudeRef(exif, "W"), 1);
    EXPECT_EQ(cEXIF_PutGPSLongitude(exif, 12, 7, 30.25), 1);
    EXPECT_EQ(cEXIF_PutGPSAltitudeRef(exif, 0), 1);
    EXPECT_EQ(cEXIF_PutGPSAltitude(exif, 5000.5), 1);
    EXPECT_EQ(cEXIF_PutGPSTimeStamp(exif, 13, 5, 7.5), 1);
    EXPECT_EQ(cEXIF_PutGPSSatellites(exif, "7"), 1);
    EXPECT_EQ(cEXIF_PutGPSStatus(exif, "A"), 1);
    EXPECT_EQ(cEXIF_PutGPSMeasureMode(exif, "3"), 1);
    EXPECT_EQ(cEXIF_PutGPSDOP(exif, 1.25), 1);
    EXPECT_EQ(cEXIF_PutGPSSpeedRef(exif, "K"), 1);
    EXPECT_EQ(cEXIF_PutGPSSpeed(exif, 42.5), 1);
    EXPECT_EQ(cEXIF_PutGPSTrackRef(exif, "T"), 1);
    EXPECT_EQ(cEXIF_PutGPSTrack(exif, 271.125), 1);
    EXPECT_EQ(cEXIF_PutGPSImgDirectionRef(exif, "M"), 1);
    EXPECT_EQ(cEXIF_PutGPSImgDirection(exif, 90.5), 1);
    EXPECT_EQ(cEXIF_PutGPSMapDatum(exif, "WGS-84"), 1);
    EXPECT_EQ(cEXIF_PutGPSDestLatitudeRef(exif, "N"), 1);
    EXPECT_EQ(cEXIF_PutGPSDestLatitude(exif, 1, 2, 3), 1);
    EXPECT_EQ(cEXIF_PutGPSDestLongitudeRef(exif, "E"), 1);
    EXPECT_EQ(cEXIF_PutGPSDestLongitude(exif, 4, 5, 6), 1);
    EXPECT_EQ(cEXIF_PutGPSDestBearingRef(exif, "T"), 1);
    EXPECT_EQ(cEXIF_PutGPSDestBearing(exif, 12.5), 1);
    EXPECT_EQ(cEXIF_PutGPSDestDistanceRef(exif, "K"), 1);
    EXPECT_EQ(cEXIF_PutGPSDestDistance(exif, 3.75), 1);
    EXPECT_EQ(cEXIF_PutGPSProcessingMethod(exif, method, sizeof method), 1);
    EXPECT_EQ(cEXIF_PutGPSAreaInformation(exif, area, sizeof area), 1);
    EXPECT_EQ(cEXIF_PutGPSDateStamp(exif, "2024:02:29"), 1);
    EXPECT_EQ(cEXIF_PutGPSDifferential(exif, 1), 1);
    return exif;
}

std::string Tag(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string("<none>") : it->toString();
}

} // namespace

// A GPS block merged into a JPEG reads back through Exiv2 as written, and through the
// file's own block field by field.
TEST_F(PIPMetadataFiles, GpsBlockMergedIntoAJpegReadsBackThroughExiv2) {
    const QString path = Jpeg("gps.jpg");
    const uint32_t gps = GpsBlock();
    // The text starts filled so that the check after the merge proves a successful call clears it,
    // instead of leaving an old message for the caller to misread.
    QString text = "stale";
    ASSERT_EQ(cMergeMetadataW(path, path, gps, 0, &text), 1) << text.toStdString();
    EXPECT_TRUE(text.isEmpty());

    const auto image = fixtures::Exiv2Of(ReadBytes(path));
    const Exiv2::ExifData& exif = image->exifData();
    // Exiv2 prints rationals as numerator/denominator, so these strings also fix how the doubles
    // were converted: in lowest terms and without loss. 30.25 seconds become 121/4, 5000.5 becomes
    // 10001/2, 7.5 becomes 15/2 and 271.125 becomes 2169/8.
    const std::pair<const char*, const char*> expected[] = {
        {"Exif.GPSInfo.GPSVersionID", "2 2 0 0"},
        {"Exif.GPSInfo.GPSLatitudeRef", "S"},
        {"Exif.GPSInfo.GPSLatitude", "48/1 30/1 36/1"},
        {"Exif.GPSInfo.GPSLongitudeRef", "W"},
        {"Exif.GPSInfo.GPSLongitude", "12/1 7/1 121/4"},
        {"Exif.GPSInfo.GPSAltitudeRef", "0"},
        {"Exif.GPSInfo.GPSAltitude", "10001/2"},
        {"Exif.GPSInfo.GPSTimeStamp", "13/1 5/1 15/2"},
        {"Exif.GPSInfo.GPSSatellites", "7"},
        {"Exif.GPSInfo.GPSMapDatum", "WGS-84"},
        {"Exif.GPSInfo.GPSTrack", "2169/8"},
        {"Exif.GPSInfo.GPSDateStamp", "2024:02:29"},
        {"Exif.GPSInfo.GPSDifferential", "1"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Tag(exif, key), value) << key;
    EXPECT_DOUBLE_EQ(exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSAltitude"))->toFloat(), 5000.5);
    const auto method = exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSProcessingMethod"));
    ASSERT_NE(method, exif.end());
    // The value is compared as raw bytes because it contains zeros. For the same reason the
    // expected QByteArray gets its length, 11, explicitly: without it the constructor would stop
    // at the first zero and hold only "ASCII".
    std::vector<Exiv2::byte> bytes(size_t(method->size()));
    method->copy(bytes.data(), Exiv2::littleEndian);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
              QByteArray("ASCII\0\0\0GPS", 11));

    // The second half reads the same file through the library, to show that its reader agrees with
    // its writer and not just with Exiv2.
    uint32_t back = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(path, 0, 0, &back, &iptc), 1);
    double d = 0, m = 0, s = 0, altitude = 0;
    QByteArray area;
    EXPECT_EQ(cEXIF_GetGPSLatitude(back, &d, &m, &s), 1);
    EXPECT_EQ(std::tuple(d, m, s), std::tuple(48.0, 30.0, 36.0));
    EXPECT_EQ(cEXIF_GetGPSAltitude(back, &altitude), 1);
    EXPECT_EQ(altitude, 5000.5);
    EXPECT_EQ(cEXIF_GetGPSAreaInformation(back, &area), 1);
    EXPECT_EQ(area, QByteArray("ASCII\0\0\0Alps", 12));
    for (uint32_t block : {gps, back})
        cDestroyEXIF(block);
}

// A maker note that does not fit in one APP1 segment fails the merge into a JPEG or a
// PNG and leaves the file alone; without it the merge goes through.
TEST_F(PIPMetadataFiles, ExifBeyondOneApp1SegmentFailsUntouched) {
    const QString path = Jpeg("big.jpg", fixtures::MakeExif(6));
    const QByteArray before = ReadBytes(path);
    uint32_t exif = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(path, 0, 0, &exif, &iptc), 1);
    // The length field of a JPEG segment has 16 bits, so a segment cannot carry more than 65533
    // bytes of payload. A note of 70000 bytes exceeds that on its own, whatever else the block
    // holds.
    const QByteArray note(70000, 'n');
    ASSERT_EQ(cEXIF_PutMakerNote(exif, reinterpret_cast<const uint8_t*>(note.constData()),
                                 uint32_t(note.size())), 1);
    QString text;
    EXPECT_EQ(cMergeMetadataW(path, path, exif, iptc, &text), 0);
    EXPECT_EQ(text, "EXIF block too large");
    EXPECT_EQ(ReadBytes(path), before);
    // Exiv2 would drop the maker note from a PNG's EXIF text as well.
    const QString png = WriteFile(m_dir, "big.png", fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB, 8));
    const QByteArray pngBefore = ReadBytes(png);
    EXPECT_EQ(cMergeMetadataW(path, png, exif, iptc, &text), 0);
    EXPECT_EQ(text, "EXIF block too large");
    EXPECT_EQ(ReadBytes(png), pngBefore);

    // A null pointer with size 0 removes the note from the block. The same handle then merges,
    // which shows that the earlier failures did not damage it.
    ASSERT_EQ(cEXIF_PutMakerNote(exif, nullptr, 0), 1);
    EXPECT_EQ(cMergeMetadataW(path, path, exif, iptc, &text), 1) << text.toStdString();
    // The file as a whole may differ now, since its EXIF was rewritten; comparing from the first
    // SOS marker on shows that the compressed picture was copied and not encoded again.
    EXPECT_EQ(fixtures::ScanData(ReadBytes(path)), fixtures::ScanData(before));
    cDestroyEXIF(exif);
}

// Targets whose metadata cannot be written fail unchanged; a WebP takes the EXIF but
// no IPTC; a stale block handle is refused before any file is read.
TEST_F(PIPMetadataFiles, TargetsThatCannotTakeTheBlocks) {
    const QString source = Jpeg("source.jpg", fixtures::MakeExif(3));
    uint32_t exif = 0, none = 0;
    ASSERT_EQ(cGetImageFileMetadataW(source, 0, 0, &exif, &none), 1);
    const uint32_t iptc = cNewIPTC();
    const QString targets[] = {
        WriteFile(m_dir, "t.bmp", fixtures::MakeBmp(9, 7, 24).bytes),
        WriteFile(m_dir, "t.tga", fixtures::MakeTga(9, 7, 2, 24, false).bytes),
        WriteFile(m_dir, "t.gif", fixtures::MakeGif(9, 7, {{0, 0, 9, 7, true}})),
        WriteFile(m_dir, "t.heic", fixtures::MakeHeif(fixtures::Pattern(16, 16))),
    };
    for (const QString& target : targets) {
        const QByteArray before = ReadBytes(target);
        // The text is new in each round, so finding it filled means that this call, not an earlier
        // one, gave a reason for the failure.
        QString text;
        EXPECT_EQ(cMergeMetadataW(source, target, exif, iptc, &text), 0) << target.toStdString();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(ReadBytes(target), before);
    }

    const QString webp = WriteFile(m_dir, "t.webp", fixtures::MakeWebp(fixtures::Pattern(9, 7), false));
    QString text;
    // The merge reports success although the IPTC block is not stored. A caller learns of that
    // only by reading the file back, where the IPTC handle comes out as 0 below.
    ASSERT_EQ(cMergeMetadataW(source, webp, exif, iptc, &text), 1) << text.toStdString();
    uint32_t back = 0, backIptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(webp, 0, 0, &back, &backIptc), 1);
    int16_t orientation = 0;
    EXPECT_EQ(cEXIF_GetOrientation(back, &orientation), 1);
    EXPECT_EQ(orientation, 3);
    EXPECT_EQ(backIptc, 0u);

    const QByteArray before = ReadBytes(source);
    // Ending the block first makes the handle stale on purpose. Source and target are the same
    // existing file, so the refusal can only come from the handle, and any write would show in the
    // comparison that follows.
    cDestroyEXIF(back);
    EXPECT_EQ(cMergeMetadataW(source, source, back, 0, &text), 0);
    EXPECT_EQ(ReadBytes(source), before);
    cDestroyEXIF(exif);
    cDestroyIPTC(iptc);
}

// Exiv2 writes a PNG's EXIF as a text chunk; the core still finds the orientation there
// and turns the image by it.
TEST_F(PIPMetadataFiles, PngWhoseExifExiv2RewroteKeepsItsOrientation) {
    const QString source = Jpeg("o.jpg", fixtures::MakeExif(6));
    const QString png = WriteFile(m_dir, "o.png", fixtures::MakePng(12, 5, PNG_COLOR_TYPE_RGB, 8));
    uint32_t exif = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(source, 0, 0, &exif, &iptc), 1);
    QString text;
    ASSERT_EQ(cMergeMetadataW(source, png, exif, iptc, &text), 1) << text.toStdString();
    // Without this check the test could pass with the EXIF stored in some other chunk, and the
    // lookup in the text chunk would go untested.
    ASSERT_TRUE(ReadBytes(png).contains("Raw profile type exif"));

    uint32_t back = 0, none = 0;
    ASSERT_EQ(cGetImageFileMetadataW(png, 0, 0, &back, &none), 1);
    int16_t orientation = 0;
    EXPECT_EQ(cEXIF_GetOrientation(back, &orientation), 1);
    EXPECT_EQ(orientation, 6);
    const uint32_t session = cNewSession();
    // The switch is set before the load, since the load is what applies it here. Orientation 6
    // asks for a quarter turn, so the stored 12 x 5 picture has to report 5 x 12.
    cSetAutoRotate(session, 1);
    ASSERT_EQ(cLoadImageExW(session, png, 0, 0, nullptr, 0), 1);
    int32_t width = 0, height = 0;
    cGetImageInfo(session, &width, &height, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::pair(width, height), std::pair(5, 12));
    cDestroySession(session);
    for (uint32_t block : {exif, back})
        cDestroyEXIF(block);
}

// A HEIC's EXIF comes from libheif's block; it can be the source of a merge.
TEST_F(PIPMetadataFiles, GeneratedHeicExifReadsBack) {
    // An HEVC encoder is an optional part of libheif. Without one no test file can be made, so the
    // test is skipped instead of failing.
    if (!fixtures::CanEncodeHeif(heif_compression_HEVC))
        GTEST_SKIP() << "no HEVC encoder";
    fixtures::SHeifOptions options;
    options.exif = fixtures::MakeExif(8);
    const QString heic = WriteFile(m_dir, "e.heic", fixtures::MakeHeif(fixtures::Pattern(16, 16), options));
    uint32_t exif = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(heic, 0, 0, &exif, &iptc), 1);
    int16_t orientation = 0;
    EXPECT_EQ(cEXIF_GetOrientation(exif, &orientation), 1);
    EXPECT_EQ(orientation, 8);

    // The target starts without an orientation of its own passed in, so the 8 that Exiv2 finds in
    // it afterwards has come from the HEIC's block.
    const QString jpeg = Jpeg("from-heic.jpg");
    QString text;
    ASSERT_EQ(cMergeMetadataW(heic, jpeg, exif, iptc, &text), 1) << text.toStdString();
    EXPECT_EQ(Tag(fixtures::Exiv2Of(ReadBytes(jpeg))->exifData(), "Exif.Image.Orientation"), "8");
    cDestroyEXIF(exif);
}

// A merge keeps the source's XMP packet and the target's own profile and pixels; an
// empty EXIF handle removes the target's EXIF.
TEST_F(PIPMetadataFiles, MergeKeepsXmpAndTargetProfile) {
    fixtures::SJpegOptions withXmp;
    withXmp.exif = fixtures::MakeExif(3);
    QByteArray source = fixtures::MakeJpeg(fixtures::Pattern(16, 16), withXmp);
    {
        // The XMP change lives only in Exiv2's image object until writeMetadata stores it, so the
        // bytes have to be taken after that call. The braces end this image before the name is
        // used again for the target.
        auto image = fixtures::Exiv2Of(source);
        image->xmpData()["Xmp.dc.title"] = "A title";
        image->writeMetadata();
        source = CImgExiv2::Bytes(*image);
    }
    const QString sourcePath = WriteFile(m_dir, "x.jpg", source);
    fixtures::SJpegOptions withProfile;
    withProfile.icc = fixtures::MakeProfile("Target profile");
    const QString target = WriteFile(m_dir, "p.jpg", fixtures::MakeJpeg(fixtures::Pattern(16, 16), withProfile));
    // Taken before the merge, because the merge overwrites the target in place and the original
    // scan data could not be read afterwards.
    const QByteArray scan = fixtures::ScanData(ReadBytes(target));
    QString text;
    // Both handles are 0, so neither EXIF nor IPTC goes in, although the source file has EXIF with
    // orientation 3. The XMP packet has no handle and is taken from the source path.
    ASSERT_EQ(cMergeMetadataW(sourcePath, target, 0, 0, &text), 1) << text.toStdString();
    const auto image = fixtures::Exiv2Of(ReadBytes(target));
    EXPECT_TRUE(image->exifData().empty());
    EXPECT_NE(image->xmpPacket().find("A title"), std::string::npos);
    QString name;
    QByteArray profile;
    ASSERT_EQ(cGetImageICCProfile_InfoW(target, &name, &profile), 1);
    // The profile has to match byte for byte; its name is the description that MakeProfile wrote
    // into it.
    EXPECT_EQ(profile, withProfile.icc);
    EXPECT_EQ(name, "Target profile");
    EXPECT_EQ(fixtures::ScanData(ReadBytes(target)), scan);
}

// A TIFF's EXIF block holds its descriptive tags and EXIF directory, never the tags of
// its own image structure.
TEST_F(PIPMetadataFiles, TiffExifLeavesTheImageStructureOut) {
    fixtures::STiffOptions options;
    const QString tiff = WriteFile(m_dir, "e.tif", fixtures::MakeTiff(options));
    const uint32_t exif = cNewEXIF();
    cEXIF_PutMake(exif, "Scanner");
    cEXIF_PutDateTimeOriginal(exif, "2023:02:28 10:00:00");
    QString text;
    ASSERT_EQ(cMergeMetadataW(tiff, tiff, exif, 0, &text), 1) << text.toStdString();
    uint32_t back = 0, iptc = 0;
    ASSERT_EQ(cGetImageFileMetadataW(tiff, 0, 0, &back, &iptc), 1);
    // The read can return 1 and still give a handle of 0 when the file has no such block, so
    // success alone does not prove that the EXIF is there.
    ASSERT_NE(back, 0u);
    EXPECT_EQ(cEXIF_GetMake(back, &text), 1);
    EXPECT_EQ(text, "Scanner");
    EXPECT_EQ(cEXIF_GetDateTimeOriginal(back, &text), 1);
    EXPECT_EQ(text, "2023:02:28 10:00:00");
    uint32_t block = 0;
    QByteArray bytes;
    ASSERT_EQ(cGetImageFileInfoExW(tiff, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, &block, &iptc, nullptr, nullptr, nullptr), 1);
    ASSERT_NE(block, 0u);
    EXPECT_NE(Tag(fixtures::Exiv2Of(ReadBytes(tiff))->exifData(), "Exif.Image.ImageWidth"), "<none>");
    const QString jpeg = Jpeg("from-tiff.jpg");
    ASSERT_EQ(cMergeMetadataW(jpeg, jpeg, block, 0, &text), 1) << text.toStdString();
    const auto merged = fixtures::Exiv2Of(ReadBytes(jpeg));
    EXPECT_EQ(Tag(merged->exifData(), "Exif.Image.Make"), "Scanner");
    // These tags describe how a TIFF stores its pixels. In a JPEG they would describe strips and a
    // compression that the file does not have.
    for (const char* key : {"Exif.Image.ImageWidth", "Exif.Image.StripOffsets", "Exif.Image.Compression"})
        EXPECT_EQ(Tag(merged->exifData(), key), "<none>") << key;
    for (uint32_t b : {exif, back, block})
        cDestroyEXIF(b);
}
