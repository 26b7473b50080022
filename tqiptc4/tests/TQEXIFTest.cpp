/*
 * Checks CTQEXIF against files built in memory: reading, display text, storing, result codes and
 * the field list itself. Most tests write fixture bytes into a temporary folder, load them with
 * LoadFile and look at the fields through the small helpers at the top. Tests that store load the
 * result into a second CTQEXIF, so that the values compared come from the file and not from the
 * object that was edited. Where the right text depends on Exiv2, it is taken from Exiv2 at run
 * time. The helpers report a failed lookup through EXPECT and go on, so one missing tag does not
 * end a test.
 */
#include "TQEXIF.h"
#include "TQExifFixtures.h"

#include "../../polyimagepro/tests/PIPFileFixtures.h"
#include "ImgHeifFixtures.h"
#include "OleDateTime.h"
#include "QStringPrinter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace exiffixtures;

// Gives a copy, so a change to it reaches exif only through SetField. A tag that the list lacks
// fails the test, and the caller then goes on with a default-built field.
CTQEXIF::SField FieldOf(const CTQEXIF& exif, uint32_t tag) {
    CTQEXIF::SField field;
    EXPECT_TRUE(exif.GetField(tag, field)) << tag;
    return field;
}

// Fails the test when the field has no value to show, so a field expected to be absent must be
// asked through GetFormattedField directly, as ReadsACameraJpeg does for tag 315.
QString Formatted(const CTQEXIF& exif, uint32_t tag) {
    QString text;
    EXPECT_TRUE(exif.GetFormattedField(tag, text)) << tag;
    return text;
}

// Changes the list in memory only; the file changes with StoreFile. The field need not be present
// in the loaded file: StoreCreatesABlock sets the text of one in a JPEG without EXIF.
void SetText(CTQEXIF& exif, uint32_t tag, const QString& text) {
    CTQEXIF::SField field = FieldOf(exif, tag);
    CTQProperty value;
    value.SetString(text);
    field.SetValue(value);
    EXPECT_TRUE(exif.SetField(tag, field));
}

// Finds maker note fields by name, since their tag numbers may equal those of standard fields. The
// result points into exif's own list: exif must outlive it and must not be loaded again or reset
// while it is in use. Null when no field has the name.
const CTQEXIF::SField* ByName(const CTQEXIF& exif, const QString& name) {
    for (const CTQEXIF::SField& field : exif.Fields())
        if (field.name == name)
            return &field;
    return nullptr;
}

TEST(CTQEXIF, ReadsACameraJpeg) {
    const TempFolder folder;
    const QString path = folder.Path(u"camera.jpg");
    WriteFile(path, CameraJpeg());
    CTQEXIF exif;
    ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);

    const CTQEXIF::SField orientation = FieldOf(exif, 274);
    EXPECT_TRUE(orientation.present);
    EXPECT_TRUE(orientation.editable);
    EXPECT_EQ(orientation.GetValue().GetType(), CTQProperty::eUInt);
    EXPECT_EQ(orientation.GetValue().Double(), 6);

    const CTQEXIF::SField latitude = FieldOf(exif, 2);
    EXPECT_TRUE(latitude.gps);
    ASSERT_EQ(latitude.values.size(), 3);
    EXPECT_EQ(latitude.values[0].Double(), 48);
    EXPECT_EQ(latitude.values[1].Double(), 51);
    EXPECT_EQ(latitude.values[2].Double(), 24);

    // A known tag that the file lacks is still found, with present false, but has no display text.
    // FieldOf and GetFormattedField therefore differ here.
    const CTQEXIF::SField artist = FieldOf(exif, 315);
    EXPECT_FALSE(artist.present);
    QString text;
    EXPECT_FALSE(exif.GetFormattedField(315, text));

    EXPECT_EQ(Formatted(exif, 33437), u"F4.5"_qs);
    EXPECT_EQ(Formatted(exif, 33434), u"1/800 s"_qs);
    EXPECT_EQ(Formatted(exif, 2), u"48\u00b0 51' 24.00\" N"_qs);
    EXPECT_EQ(Formatted(exif, 36867), u"2007:06:15 14:03:09"_qs);
    EXPECT_EQ(Formatted(exif, 271), u"Canon"_qs);

    // The maker note's fields follow every standard one.
    const CTQEXIF::SField* owner = ByName(exif, u"Owner Name"_qs);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->makerNote);
    EXPECT_EQ(owner->GetValue().Text(), u"Test Owner"_qs);
    // makerSeen turns true at the first maker note field and stays so. A standard field after that
    // point has makerNote false against makerSeen true and fails, which proves the order in one
    // pass.
    bool makerSeen = false;
    for (const CTQEXIF::SField& field : exif.Fields()) {
        makerSeen = makerSeen || field.makerNote;
        EXPECT_EQ(field.makerNote, makerSeen) << field.name.toStdString();
    }

    COleDateTime taken;
    ASSERT_TRUE(exif.GetFileDateTime(taken));
    EXPECT_EQ(taken, COleDateTime(2007, 6, 15, 14, 3, 9));
}

// Unsigned rationals keep their full 32-bit parts, so 4294967295/1 reads as 4294967295, not -1;
// a zero denominator gives no number; a signed rational keeps its sign.
TEST(CTQEXIF, RationalsReadWithTheirSignedness) {
    Exiv2::ExifData data = CameraExif();
    data["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 3);
    data["Exif.Photo.FNumber"] = Exiv2::URational(2147483648u, 1);
    data["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-1, 2);
    Exiv2::URationalValue latitude;
    // Three parts in one value: the largest unsigned 32-bit number, one without a value, and 2 to
    // the power of 31, which a signed read would turn negative. The last stands behind 0/0 to show
    // that a part without a number keeps its place and does not shift those after it.
    latitude.read("4294967295/1 0/0 2147483648/1");
    data["Exif.GPSInfo.GPSLatitude"].setValue(&latitude);
    const TempFolder folder;
    const QString path = folder.Path(u"rationals.jpg");
    WriteFile(path, WithExif(PlainJpeg(), data));
    CTQEXIF exif;
    ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);

    struct Case {
        const char* name;
        uint32_t tag;
        int index;
        bool isNumber;
        double value;
    };
    const Case cases[] = {
        {"RATIONAL 1/3", 33434, 0, true, 1.0 / 3.0},
        {"RATIONAL 2147483648/1", 33437, 0, true, 2147483648.0},
        {"RATIONAL 4294967295/1", 2, 0, true, 4294967295.0},
        {"RATIONAL 0/0", 2, 1, false, 0.0},
        {"RATIONAL 2147483648/1 after 0/0", 2, 2, true, 2147483648.0},
        {"SRATIONAL -1/2", 37380, 0, true, -0.5},
    };
    for (const Case& c : cases) {
        const CTQEXIF::SField field = FieldOf(exif, c.tag);
        // Ends the test before the index below could run past the list, for instance if 0/0 were
        // dropped and the latitude had two values instead of three.
        ASSERT_GT(field.values.size(), c.index) << c.name;
        const CTQProperty& value = field.values[c.index];
        if (c.isNumber) {
            EXPECT_EQ(value.GetType(), CTQProperty::eDouble) << c.name;
            EXPECT_DOUBLE_EQ(value.Double(), c.value) << c.name;
        } else {
            EXPECT_TRUE(value.IsNull()) << c.name;
        }
    }
}

// Long byte arrays read as Exiv2 prints them: as numbers where the tag has no print of
// its own, through the tag's print where it has one (the Windows texts), short and long,
// in the standard directories and in a maker note.
TEST(CTQEXIF, LongByteArraysReadAsExiv2PrintsThem) {
    Exiv2::ExifData data = CameraExif();
    // Makes test bytes that differ along the array: with seed 0 they run 0, 37, 74, 111, 148, 185,
    // 222, 3 and so on. As 37 is odd, no value repeats within 256 bytes, so a lost or moved byte
    // shows in the text.
    const auto bytes = [](size_t count, int seed) {
        Exiv2::DataValue value(Exiv2::undefined);
        std::vector<Exiv2::byte> raw(count);
        for (size_t i = 0; i < count; ++i)
            raw[i] = Exiv2::byte((i * 37 + size_t(seed)) % 256);
        value.read(raw.data(), long(raw.size()));
        return value;
    };
    // The counts reach from a single byte to 3000, with 63 and 64 next to each other, so that both
    // short and long arrays are covered.
    const std::vector<std::pair<const char*, size_t>> plain = {
        {"Exif.Photo.OECF", 63}, {"Exif.Photo.DeviceSettingDescription", 64},
        {"Exif.Image.InterColorProfile", 3000}, {"Exif.Photo.SpatialFrequencyResponse", 1}};
    for (size_t i = 0; i < plain.size(); ++i) {
        const Exiv2::DataValue value = bytes(plain[i].second, int(i));
        data.add(Exiv2::ExifKey(plain[i].first), &value);
    }
    Exiv2::DataValue title(Exiv2::unsignedByte);
    // The length must be given: built from the literal alone, the string would end at the first
    // zero, after "L". Ten characters of two bytes make 20, and ten copies make a value of 200
    // bytes.
    const std::string ucs2 = std::string("L\0o\0n\0g\0 \0t\0i\0t\0l\0e\0", 20);
    std::string longTitle;
    for (int i = 0; i < 10; ++i)
        longTitle += ucs2;
    title.read(reinterpret_cast<const Exiv2::byte*>(longTitle.data()), long(longTitle.size()));
    data.add(Exiv2::ExifKey("Exif.Image.XPTitle"), &title);
    const Exiv2::DataValue makerBytes = bytes(200, 9);
    data.add(Exiv2::ExifKey("Exif.Canon.0x0fe0"), &makerBytes);

    const TempFolder folder;
    const QString path = folder.Path(u"bytes.jpg");
    WriteFile(path, WithExif(PlainJpeg(), data));
    CTQEXIF exif;
    ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);
    // Exiv2 reads the same file again on its own, as the measure for CTQEXIF's text. read refers
    // into image, so image has to stay alive as long as expected is used.
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(ReadFile(path));
    const Exiv2::ExifData& read = image->exifData();
    const auto expected = [&](const char* key) {
        const auto at = read.findKey(Exiv2::ExifKey(key));
        // print gets the whole set of metadata because some of Exiv2's prints look at other tags
        // too. A key missing from the file gives an empty text.
        return at == read.end() ? QString() : QString::fromStdString(at->print(&read)).trimmed();
    };
    for (const auto& [key, count] : plain) {
        const Exiv2::ExifKey exifKey(key);
        const QString text = Formatted(exif, exifKey.tag());
        EXPECT_EQ(text, expected(key)) << key;
        // Numbers are parted by single spaces, so 63 bytes give 62 spaces and one byte gives none.
        // This catches a shortened text even if Exiv2's own print were shortened alike.
        EXPECT_EQ(text.count(u' '), qsizetype(count) - 1) << key;
    }
    EXPECT_EQ(Formatted(exif, 40091), expected("Exif.Image.XPTitle"));
    EXPECT_TRUE(Formatted(exif, 40091).startsWith(u"Long title"_qs));
    // Without this flag the loop would pass when the maker note field was missing altogether.
    bool makerSeen = false;
    for (const CTQEXIF::SField& field : exif.Fields()) {
        if (!field.makerNote || field.tag != 0x0fe0)
            continue;
        makerSeen = true;
        QString text;
        EXPECT_TRUE(exif.GetFormattedField(field.tag, text));
        EXPECT_EQ(text, expected("Exif.Canon.0x0fe0"));
    }
    EXPECT_TRUE(makerSeen);
}

TEST(CTQEXIF, StoresChangedFields) {
    const TempFolder folder;
    const QString path = folder.Path(u"camera.jpg");
    const QByteArray original = CameraJpeg();
    WriteFile(path, original);
    CTQEXIF exif;
    ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);
    SetText(exif, 36867, u"2008:01:02 03:04:05"_qs);
    CTQEXIF::SField orientation = FieldOf(exif, 274);
    CTQProperty one;
    one.SetInt(uint32_t(1));
    orientation.SetValue(one);
    exif.SetField(274, orientation);
    ASSERT_EQ(exif.StoreFile(path), CTQEXIF::eOK);

    CTQEXIF again;
    ASSERT_EQ(again.LoadFile(path), CTQEXIF::eOK);
    EXPECT_EQ(FieldOf(again, 36867).GetValue().Text(), u"2008:01:02 03:04:05"_qs);
    EXPECT_EQ(FieldOf(again, 274).GetValue().Double(), 1);
    ASSERT_NE(ByName(again, u"Owner Name"_qs), nullptr);
    // Storing rewrites metadata only: the compressed image data stays the same, even though the
    // orientation went from 6 to 1.
    EXPECT_EQ(fixtures::ScanData(ReadFile(path)), fixtures::ScanData(original));

    // A read-only file is left as it is.
    Chmod(path, 0444);
    const QByteArray before = ReadFile(path);
    EXPECT_EQ(exif.StoreFile(path), CTQEXIF::eCannotOpen);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(exif.StoreFile(folder.Path(u"missing.jpg")), CTQEXIF::eCannotOpen);
}

TEST(CTQEXIF, StoreCreatesABlock) {
    const TempFolder folder;
    const QString path = folder.Path(u"plain.jpg");
    WriteFile(path, PlainJpeg());
    CTQEXIF exif;
    // eNoExif is no failure to load: the field list is there and can be filled, and the store then
    // creates the EXIF block.
    ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eNoExif);
    SetText(exif, 306, u"2010:10:10 10:10:10"_qs);
    ASSERT_EQ(exif.StoreFile(path), CTQEXIF::eOK);
    CTQEXIF again;
    ASSERT_EQ(again.LoadFile(path), CTQEXIF::eOK);
    EXPECT_EQ(FieldOf(again, 306).GetValue().Text(), u"2010:10:10 10:10:10"_qs);
}

TEST(CTQEXIF, LoadCodes) {
    const TempFolder folder;
    WriteFile(folder.Path(u"empty.jpg"), {});
    WriteFile(folder.Path(u"plain.jpg"), PlainJpeg());
    WriteFile(folder.Path(u"plain.png"), fixtures::MakePng(8, 8, 2, 8));
    WriteFile(folder.Path(u"text.jpg"), "just some words, not an image at all\n");
    // Both .crw files hold the same three bytes without EXIF, so their different codes come from
    // the .THM file beside one of them. Its fields are read in place of the raw file's, and its
    // upper-case extension is found as well.
    WriteFile(folder.Path(u"lonely.crw"), "raw");
    WriteFile(folder.Path(u"paired.crw"), "raw");
    WriteFile(folder.Path(u"paired.THM"), CameraJpeg());
    const struct {
        const char16_t* name;
        CTQEXIF::EError code;
    } cases[] = {
        {u"missing.jpg", CTQEXIF::eCannotOpen}, {u"empty.jpg", CTQEXIF::eEmpty},
        {u"plain.jpg", CTQEXIF::eNoExif},       {u"plain.png", CTQEXIF::eNoExif},
        {u"text.jpg", CTQEXIF::eUnknownStructure}, {u"lonely.crw", CTQEXIF::eCannotOpen},
        {u"paired.crw", CTQEXIF::eOK},
    };
    for (const auto& c : cases) {
        CTQEXIF exif;
        EXPECT_EQ(exif.LoadFile(folder.Path(c.name)), c.code) << QString::fromUtf16(c.name).toStdString();
    }
    CTQEXIF exif;
    ASSERT_EQ(exif.LoadFile(folder.Path(u"paired.crw")), CTQEXIF::eOK);
    EXPECT_EQ(FieldOf(exif, 271).GetValue().Text(), u"Canon"_qs);
}

TEST(CTQEXIF, SameFieldsInEveryContainer) {
    const TempFolder folder;
    WriteFile(folder.Path(u"c.jpg"), CameraJpeg());
    CTQEXIF jpeg;
    ASSERT_EQ(jpeg.LoadFile(folder.Path(u"c.jpg")), CTQEXIF::eOK);
    const struct {
        const char16_t* name;
        QByteArray bytes;
    } cases[] = {{u"c.png", CameraPng()}, {u"c.tif", CameraTiff()}, {u"c.webp", CameraWebp()}};
    for (const auto& c : cases) {
        const QString path = folder.Path(c.name);
        WriteFile(path, c.bytes);
        CTQEXIF exif;
        ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK) << path.toStdString();
        // Covers texts, whole numbers, rationals and the three-part latitude. Whole value lists
        // are compared, so a difference in the number of values fails too.
        for (const uint32_t tag : {271u, 272u, 274u, 36867u, 33434u, 33437u, 34855u, 2u})
            EXPECT_EQ(FieldOf(exif, tag).values, FieldOf(jpeg, tag).values) << path.toStdString() << tag;
        EXPECT_NE(ByName(exif, u"Owner Name"_qs), nullptr) << path.toStdString();
    }
}

TEST(CTQEXIF, HeicThroughLibheif) {
    // HEVC encoding depends on how libheif was built, so without an encoder the test is skipped
    // instead of failing.
    if (!fixtures::CanEncodeHeif(heif_compression_HEVC))
        GTEST_SKIP() << "no HEVC encoder";
    fixtures::SHeifOptions options;
    options.exif = CImgExiv2::EncodeExif(CameraExif(), Exiv2::littleEndian);
    const TempFolder folder;
    const QString path = folder.Path(u"camera.heic");
    WriteFile(path, fixtures::MakeHeif(fixtures::Pattern(64, 48), options));
    CTQEXIF exif;
    ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);
    EXPECT_EQ(FieldOf(exif, 271).GetValue().Text(), u"Canon"_qs);
    EXPECT_FALSE(CTQEXIF::CanWriteFormat(path));
    EXPECT_TRUE(CTQEXIF::IsSupportedFormat(path));
}

TEST(CTQEXIF, FormatsByExtension) {
    // No such files exist: the name alone decides, in upper or lower case.
    for (const char16_t* name : {u"a.JPG", u"a.jpeg", u"a.jpe", u"a.jfif", u"a.thm", u"a.tif", u"a.png", u"a.webp"})
        EXPECT_TRUE(CTQEXIF::CanWriteFormat(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    for (const char16_t* name : {u"a.cr2", u"a.nef", u"a.dng", u"a.heic", u"a.bmp", u"a.txt"})
        EXPECT_FALSE(CTQEXIF::CanWriteFormat(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(CTQEXIF::IsSupportedFormat(u"a.CR2"_qs));
    EXPECT_FALSE(CTQEXIF::IsSupportedFormat(u"a.gif"_qs));
}

TEST(CTQEXIF, FreshAndResetListsAgree) {
    const TempFolder folder;
    WriteFile(folder.Path(u"c.jpg"), CameraJpeg());
    CTQEXIF fresh, used;
    ASSERT_EQ(used.LoadFile(folder.Path(u"c.jpg")), CTQEXIF::eOK);
    used.Reset();
    ASSERT_EQ(fresh.Fields().size(), used.Fields().size());
    QSet<QString> names;
    for (qsizetype i = 0; i < fresh.Fields().size(); ++i) {
        const CTQEXIF::SField& a = fresh.Fields()[i];
        EXPECT_EQ(a.tag, used.Fields()[i].tag);
        EXPECT_EQ(a.name, used.Fields()[i].name);
        EXPECT_TRUE(a.values.isEmpty());
        EXPECT_FALSE(a.present);
        names.insert(a.name);
    }
    // Sets drop duplicates, so equal sizes mean that no two fields share a name; ByName relies on
    // that.
    EXPECT_EQ(names.size(), fresh.Fields().size());
    const struct {
        uint32_t tag;
        const char16_t* name;
    } fixed[] = {{306, u"Date and time"}, {36867, u"Date and time Original"},
                 {36868, u"Date and time Digitized"}, {33434, u"Exposure time"},
                 {33437, u"F Number"}, {34855, u"ISO speed ratings"},
                 {37380, u"Exposure bias value"}, {37386, u"Focal length"},
                 {41989, u"35 mm Focal Length"}, {271, u"Make"}, {272, u"Model"},
                 {37383, u"Metering mode"}};
    for (const auto& f : fixed)
        EXPECT_EQ(FieldOf(fresh, f.tag).name, QString::fromUtf16(f.name));
    const CTQEXIF::SField cleared;
    EXPECT_EQ(cleared.tag, 0xFFFFu);
    EXPECT_EQ(cleared.type, 7);
}

// Builds the same metadata for each version, so that only the version can change the result.
// version must point to at least four characters; just those are stored, without a terminating
// zero.
Exiv2::ExifData OptionFileExif(const char* version) {
    Exiv2::ExifData data;
    data["Exif.Photo.ExifVersion"] = Exiv2::DataValue(reinterpret_cast<const Exiv2::byte*>(version), 4);
    data["Exif.Photo.ColorSpace"] = uint16_t(0xFFFF);
    data["Exif.Iop.InteroperabilityIndex"] = "R03";
    data["Exif.Photo.Gamma"] = Exiv2::URational(22, 10);
    Exiv2::URationalValue white, primaries;
    white.read("313/1000 329/1000");
    primaries.read("64/100 33/100 21/100 71/100 15/100 6/100");
    data.add(Exiv2::ExifKey("Exif.Image.WhitePoint"), &white);
    data.add(Exiv2::ExifKey("Exif.Image.PrimaryChromaticities"), &primaries);
    return data;
}

TEST(CTQEXIF, ColorSpace) {
    const TempFolder folder;
    Exiv2::ExifData srgb;
    srgb["Exif.Photo.ColorSpace"] = uint16_t(1);
    // Color space 1 comes back as it is. Of the files with 0xFFFF, versions 0221 and 0300 give 2,
    // while 0220 keeps 0xFFFF although all its other fields are the same. That value is 65535 in
    // the 32-bit result, not -1.
    const struct {
        const char16_t* name;
        Exiv2::ExifData data;
        int32_t space;
    } cases[] = {{u"srgb.jpg", srgb, 1},
                 {u"dcf221.jpg", OptionFileExif("0221"), 2},
                 {u"dcf300.jpg", OptionFileExif("0300"), 2},
                 {u"dcf220.jpg", OptionFileExif("0220"), 0xFFFF}};
    for (const auto& c : cases) {
        const QString path = folder.Path(c.name);
        WriteFile(path, WithExif(PlainJpeg(), c.data));
        CTQEXIF exif;
        ASSERT_EQ(exif.LoadFile(path), CTQEXIF::eOK);
        EXPECT_EQ(exif.GetColorSpace(), c.space) << path.toStdString();
    }
}

} // namespace
