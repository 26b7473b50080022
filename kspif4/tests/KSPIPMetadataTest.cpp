#include "KSPIPTestSupport.h"

#include "PIPFileFixtures.h"

#include "ImgOwnFixtures.h"

#include <QtEndian>
#include <zlib.h>

using fixtures::ReadBytes;

namespace {

class KSPIPMetadataTest : public KSPIPTestBase {
protected:
    QString Jpeg(const char16_t* name, const fixtures::SJpegOptions& options = {}) {
        return Write(name, fixtures::MakeJpeg(fixtures::Pattern(32, 16), options));
    }
};

// An EXIF block whose version text is `version` (UNDEFINED, as written).
QByteArray ExifWithVersion(const QByteArray& version) {
    QByteArray out("II*\0\x08\0\0\0", 8);
    auto u16 = [&out](int v) { char b[2]; qToLittleEndian(uint16_t(v), b); out.append(b, 2); };
    auto u32 = [&out](uint32_t v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    u16(1);
    u16(0x8769); u16(4); u32(1); u32(26);
    u32(0);
    u16(1);
    u16(0x9000); u16(7); u32(uint32_t(version.size()));
    out.append(version.leftJustified(4, '\0'));
    u32(0);
    return out;
}

// An EXIF block with orientation 6 and a maker note of `size` bytes.
QByteArray ExifWithMakerNote(int size) {
    QByteArray out("II*\0\x08\0\0\0", 8);
    auto u16 = [&out](int v) { char b[2]; qToLittleEndian(uint16_t(v), b); out.append(b, 2); };
    auto u32 = [&out](uint32_t v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    u16(2);
    u16(0x0112); u16(3); u32(1); u16(6); u16(0);
    u16(0x8769); u16(4); u32(1); u32(38);
    u32(0);
    u16(1);
    u16(0x927C); u16(7); u32(uint32_t(size)); u32(56);
    u32(0);
    out.append(QByteArray(size, 'n'));
    return out;
}

// A PNG with the block as its eXIf chunk, which has no size limit of its own.
QByteArray PngWithExif(const QByteArray& exif) {
    QByteArray png = fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB, 8);
    QByteArray chunk(4, '\0');
    qToBigEndian(uint32_t(exif.size()), reinterpret_cast<uchar*>(chunk.data()));
    const QByteArray body = "eXIf" + exif;
    QByteArray crc(4, '\0');
    qToBigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                 reinterpret_cast<uchar*>(crc.data()));
    png.insert(8 + 25, chunk + body + crc);  // after the signature and IHDR
    return png;
}

} // namespace

// Dates of 19 characters convert when the calendar has them; other texts do not.
TEST(KSPIPEXIFDates, TextsAndCalendar) {
    const std::pair<const char*, bool> cases[] = {
        {"2024:02:29 13:05:00", true},
        {"2023:02:29 13:05:00", false},
        {"2024:2:9 13:5:0", false},  // 15 characters
        {"0000:00:00 00:00:00", false},
        {"2024:02:29 13:05:00 ", false},
    };
    for (const auto& [text, valid] : cases) {
        COleDateTime date(2000, 1, 1, 0, 0, 0);
        EXPECT_EQ(KSPIPEXIF::StringToODT(QString::fromLatin1(text), date), valid) << text;
        EXPECT_EQ(date.GetStatus() == COleDateTime::valid, valid) << text;
    }
    QString text;
    EXPECT_TRUE(KSPIPEXIF::StringFromODT(COleDateTime(2024, 2, 29, 13, 5, 0), text));
    EXPECT_EQ(text, "2024:02:29 13:05:00");
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(KSPIPEXIF::StringFromODT(invalid, text));
}

// The version splits a four-character text; other texts give 0 and 0 but still true.
TEST_F(KSPIPMetadataTest, VersionTexts) {
    const std::tuple<QByteArray, uint16_t, uint16_t> cases[] = {{"0221", 2, 21}, {"2.2", 0, 0}};
    for (const auto& [version, major, minor] : cases) {
        fixtures::SJpegOptions options;
        options.exif = ExifWithVersion(version);
        const QString path = Jpeg(u"v.jpg", options);
        KSPIP pip;
        KSPIPEXIF exif;
        KSPIPIPTC iptc;
        ASSERT_TRUE(pip.GetImageMetaData(path, exif, iptc, true, true));
        uint16_t a = 9, b = 9;
        EXPECT_TRUE(exif.GetVersion(a, b)) << version.constData();
        EXPECT_EQ(std::pair(a, b), std::pair(major, minor)) << version.constData();
    }
    KSPIPEXIF none;
    uint16_t a = 9, b = 9;
    EXPECT_FALSE(none.GetVersion(a, b));
    EXPECT_EQ(a + b, 0);
}

// A new record has the version "2.2.0.0"; "s" counts as south; a record whose first
// field cannot be written writes nothing.
TEST_F(KSPIPMetadataTest, GpsRecord) {
    KSPIPEXIF::SGPSData data;
    EXPECT_EQ(data.version, "2.2.0.0");
    data.latitude = {"s", 48, 30, 36};
    data.longitude = {"w", 12, 30, 0};
    data.altitude = 5000.5;
    data.processingMethod.Create(3, reinterpret_cast<const unsigned char*>("GPS"));
    KSPIPEXIF exif;
    ASSERT_TRUE(exif.Create());
    ASSERT_TRUE(exif.SetGPSInfo(data));
    KSPIPEXIF::SGPSData back;
    back.satellites = "stale";
    EXPECT_TRUE(exif.GetGPSInfo(back));
    EXPECT_DOUBLE_EQ(back.latitudeDegrees, -48.51);
    EXPECT_DOUBLE_EQ(back.longitudeDegrees, -12.5);
    EXPECT_EQ(back.altitude, 5000.5);
    EXPECT_EQ(back.satellites, "");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.processingMethod.Buffer()), 3), "GPS");

    KSPIPEXIF fresh;
    ASSERT_TRUE(fresh.Create());
    data.version = "2.2.0.300";
    EXPECT_FALSE(fresh.SetGPSInfo(data));
    QString text;
    EXPECT_FALSE(fresh.GetGPSLatitudeRef(text));
    double altitude = 0;
    EXPECT_FALSE(fresh.GetGPSAltitude(altitude));
}

// Copying onto itself changes nothing; a maker note too large for a JPEG is dropped on
// the retry, which the log tells; the target then has none.
TEST_F(KSPIPMetadataTest, CopyImageMetaData) {
    const QString jpeg = Jpeg(u"t.jpg");
    const QByteArray before = ReadBytes(jpeg);
    KSPIP pip(&m_log);
    EXPECT_TRUE(pip.CopyImageMetaData(jpeg, jpeg, true, true, true, true));
    EXPECT_EQ(ReadBytes(jpeg), before);

    const QString png = Write(u"s.png", PngWithExif(ExifWithMakerNote(70000)));
    KSPIPIPTC iptc;

    EXPECT_TRUE(pip.CopyImageMetaData(png, jpeg, false, false, false, false));
    EXPECT_TRUE(LogText().contains(
        u"CopyImageMetaData failed with EXIF block too large, retry without maker notes"_qs));
    KSPIPEXIF back;
    ASSERT_TRUE(pip.GetImageMetaData(jpeg, back, iptc, false, true));
    KSBlob makerNote;
    EXPECT_FALSE(back.GetMakerNote(makerNote));
    KSPIPEXIF::EOrientation orientation = KSPIPEXIF::eTopLeft;
    EXPECT_TRUE(back.GetOrientation(orientation));
    EXPECT_EQ(orientation, KSPIPEXIF::eRightTop);
    int32_t width = 0;
    EXPECT_TRUE(back.GetPixelXDimension(width));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(fixtures::ScanData(ReadBytes(jpeg)), fixtures::ScanData(before));
}

// Profiles move as metadata: a JPEG keeps its scan data byte for byte, a BMP cannot take
// one and stays, a source without a profile leaves the target alone.
TEST_F(KSPIPMetadataTest, ProfilesMoveAsMetadata) {
    fixtures::SJpegOptions withProfile;
    withProfile.icc = fixtures::MakeProfile("Source profile");
    const QString source = Jpeg(u"p.jpg", withProfile);
    const QString plain = Jpeg(u"plain.jpg");
    const QString target = Jpeg(u"t.jpg");
    const QByteArray scan = fixtures::ScanData(ReadBytes(target));
    KSPIP pip(&m_log);

    const QByteArray untouched = ReadBytes(target);
    EXPECT_TRUE(pip.CopyICCProfile(plain, target, 80, 0.1, false));
    EXPECT_EQ(ReadBytes(target), untouched);

    ASSERT_TRUE(pip.CopyICCProfile(source, target, 10, 0.1, false));
    EXPECT_EQ(fixtures::ScanData(ReadBytes(target)), scan);
    QString name;
    KSBlob profile;
    ASSERT_TRUE(KSPIP::GetImageICCProfileInfo(target, name, profile));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(profile.Buffer()), profile.Size()), withProfile.icc);
    EXPECT_EQ(name, "Source profile");

    const QString other = Jpeg(u"o.jpg");
    const QByteArray otherScan = fixtures::ScanData(ReadBytes(other));
    ASSERT_TRUE(pip.CopyImageMetaData(source, other, false, false, true, false));
    EXPECT_EQ(fixtures::ScanData(ReadBytes(other)), otherScan);
    ASSERT_TRUE(KSPIP::GetImageICCProfileInfo(other, name, profile));
    EXPECT_EQ(name, "Source profile");

    const QString bmp = Write(u"b.bmp", fixtures::MakeBmp(9, 7, 24).bytes);
    const QByteArray bmpBytes = ReadBytes(bmp);
    EXPECT_FALSE(pip.CopyICCProfile(source, bmp, 80, 0.1, false));
    EXPECT_EQ(ReadBytes(bmp), bmpBytes);
}

// Type 4 writes nothing; the image's own EXIF is reset only when it has one; a set
// profile gives the image its name.
TEST_F(KSPIPMetadataTest, RotateResetAndProfileOfTheImage) {
    const QString path = Jpeg(u"r.jpg");
    const QByteArray before = ReadBytes(path);
    KSPIP pip(&m_log);
    QString error = "stale";
    EXPECT_TRUE(pip.RotateImageFile(path, KSPIP::eRotateNone, true, true, true, &error));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(pip.RotateImageFile(path, KSPIP::eRotate90, false, false, false, &error));
    EXPECT_TRUE(error.isEmpty());

    ASSERT_TRUE(pip.Load(path));
    EXPECT_FALSE(pip.ResetExifOrientation());
    EXPECT_FALSE(pip.RepairImageExif(true));
    KSBlob profile;
    EXPECT_FALSE(pip.GetICCProfile(profile));
    const QByteArray icc = fixtures::MakeProfile("Set profile");
    KSBlob blob;
    blob.Create(uint32_t(icc.size()), reinterpret_cast<const unsigned char*>(icc.constData()));
    ASSERT_TRUE(pip.SetICCProfile(blob));
    EXPECT_TRUE(pip.ImageInfo().hasICCProfile);
    EXPECT_EQ(pip.ImageInfo().iccProfileName, "Set profile");
    EXPECT_TRUE(pip.GetICCProfile(profile));
    KSBlob junk;
    junk.Create(4, reinterpret_cast<const unsigned char*>("junk"));
    EXPECT_FALSE(pip.SetICCProfile(junk));

    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(6);
    ASSERT_TRUE(pip.Load(Jpeg(u"e.jpg", options)));
    ASSERT_TRUE(pip.ResetExifOrientation());
    ASSERT_TRUE(pip.RepairImageExif(false));
    KSPIPEXIF exif;
    ASSERT_TRUE(pip.GetEXIF(exif));
    int16_t orientation = 0;
    int32_t width = 0;
    EXPECT_TRUE(exif.GetOrientation(orientation));
    EXPECT_EQ(orientation, 1);
    EXPECT_TRUE(exif.GetPixelXDimension(width));
    EXPECT_EQ(width, pip.Width());

    const QString profilePath = Write(u"p.icc", icc);
    EXPECT_TRUE(KSPIP::LoadICCProfile(profilePath, profile));
    EXPECT_EQ(profile.Size(), uint32_t(icc.size()));
    EXPECT_FALSE(KSPIP::LoadICCProfile(m_folder.Path(u"missing.icc"), profile));
    EXPECT_EQ(profile.Size(), 0u);
}
