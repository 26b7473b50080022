/*
 * Puts JPEG files with EXIF, IPTC, XMP and ICC data into a catalog and compares the image table's
 * variables with expected texts. A test adds a file, makes it the current image with SetImage and
 * then reads variables by name. With false as second argument SetImage leaves a metadata family to
 * be loaded when one of its names is asked for; with true it loads the families at once. The
 * fixture's loads array counts those loads in the order IPTC, EXIF, XMP, ICC.
 */
#include "ImgVarFixture.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQImgEngine.h"
#include "TQXMP.h"
#include "TQXMPDB.h"

#include "ByteMutations.h"

#include <QColorSpace>
#include <random>

namespace {

// The order matters: EXIFDateVariants pairs entry i with entry i of its expected texts, so a
// suffix added here needs its text at the same place there.
constexpr const char16_t* DateSuffixes[] = {
    u"#Short", u"#Long",  u"#Default", u"#ShortDate", u"#LongDate", u"#DefaultDate", u"#Time",
    u"#Day",   u"#Month", u"#Year",    u"#Hour",      u"#Minute",   u"#Second",
};

} // namespace

TEST_F(ImgVarTableTest, EXIFDateVariants) {
    const CLocale locale;
    const COleDateTime taken(2007, 6, 15, 14, 3, 9);
    const QString time = locale.FormatTime(taken, 0);
    const QString longDate = locale.FormatDate(taken, DATE_LONGDATE);
    // Default gives the long form, hence the repeated entries, and the parts of a date keep their
    // leading zero: June is 06, the third minute 03.
    const QString valid[] = {
        locale.FormatDate(taken, DATE_SHORTDATE) + u' ' + time,
        longDate + u' ' + time,
        longDate + u' ' + time,
        locale.FormatDate(taken, DATE_SHORTDATE),
        longDate,
        longDate,
        time,
        u"15"_qs,
        u"06"_qs,
        u"2007"_qs,
        u"14"_qs,
        u"03"_qs,
        u"09"_qs,
    };
    const struct {
        const char16_t* stored;
        bool valid;
    } cases[] = {
        {u"2007:06:15 14:03:09", true},
        // The year is not above 0.
        {u"0000:00:00 00:00:00", false},
        // Numbers out of range make no date: every variant stays empty.
        {u"2007:13:45 25:61:61", false},
    };
    const QString field = u"Image.EXIF.Date and time Original"_qs;
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        const uint32_t oid = AddFile(stored.left(4) + u".jpg"_qs, ExifJpeg(36867, stored));
        ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
        EXPECT_EQ(Text(field), stored);
        for (size_t i = 0; i < std::size(DateSuffixes); ++i) {
            const QString name = field + QString::fromUtf16(DateSuffixes[i]);
            if (c.valid)
                EXPECT_EQ(Text(name), valid[i]) << name.toStdString();
            else
                EXPECT_TRUE(IsNull(name)) << stored.toStdString() << name.toStdString();
        }
    }
}

TEST_F(ImgVarTableTest, TheEXIFDateIsWrittenBackToARecordWithoutOne) {
    const uint32_t oid = AddFile(u"a.jpg"_qs, ExifJpeg(36867, u"2007:06:15 14:03:09"_qs));
    CTQCatFile before;
    ASSERT_EQ(m_engine.GetFile(oid, before), 10001u);
    ASSERT_FALSE(before.Properties().Flags & CTQCatFile::eFlagHasImageDate);
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    // SetImage was told not to load metadata, so this read is what brings in the EXIF data. The
    // record has to be fetched again after it to show the new date.
    EXPECT_EQ(Text(u"Image.EXIF.Date and time Original#Year"_qs), u"2007"_qs);
    CTQCatFile after;
    ASSERT_EQ(m_engine.GetFile(oid, after), 10001u);
    EXPECT_TRUE(after.Properties().Flags & CTQCatFile::eFlagHasImageDate);
    EXPECT_EQ(after.Properties().ImageDate, COleDateTime(2007, 6, 15, 14, 3, 9).m_dt);
    // The next image of the file shows it as its creation date.
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    EXPECT_EQ(Text(u"Image.EXIFDateYYYYMMDD"_qs), u"20070615"_qs);
    EXPECT_EQ(Text(u"Image.EXIFDateTimeHHMMSS"_qs), u"140309"_qs);
}

TEST_F(ImgVarTableTest, IPTCValuesTimesAndLists) {
    // The stored time, then the time and the time less its offset, as hour, minute and
    // second; a time before the offset falls on the day before, which a time does not show.
    const struct {
        const char16_t* stored;
        int time[3];
        // The offset is subtracted with its sign: 143000+0200 is 14:30 less 2:00, so 12:30, and
        // 101500-0130 is 10:15 plus 1:30, so 11:45. Below zero it wraps: 1:00 less 2:00 is 23:00.
        int local[3];
    } cases[] = {
        {u"143000+0200", {14, 30, 0}, {12, 30, 0}},
        {u"010000+0200", {1, 0, 0}, {23, 0, 0}},
        {u"101500-0130", {10, 15, 0}, {11, 45, 0}},
        {u"101500", {10, 15, 0}, {10, 15, 0}},
    };
    const CLocale locale;
    // The date is a mere carrier, as just the time of day is formatted.
    const auto shown = [&](const int(&t)[3], uint32_t flags) {
        return locale.FormatTime(COleDateTime(1980, 1, 1, t[0], t[1], t[2]), flags);
    };
    // Names the files 1.jpg, 2.jpg and so on, and ends as the number of images, which the IPTC
    // load count must match.
    int n = 0;
    for (const auto& c : cases) {
        // The numbers are IPTC datasets, read below as Time Created (60), Keywords (25), Caption
        // (120) and Date Created (55). The three values under 25 come back as one text, joined
        // with a comma and a space.
        const QByteArray bytes = IptcJpeg({{60, {QString::fromUtf16(c.stored)}},
                                           {25, {u"a"_qs, u"b"_qs, u"c"_qs}},
                                           {120, {u"one"_qs}},
                                           {55, {u"20071224"_qs}}});
        ASSERT_EQ(m_table->SetImage(AddFile(QString::number(++n) + u".jpg"_qs, bytes), false),
                  10001u);
        EXPECT_EQ(Text(u"Image.IPTC.Time Created#LongTime"_qs), shown(c.time, 8));
        EXPECT_EQ(Text(u"Image.IPTC.Time Created#ShortTime"_qs), shown(c.time, 10));
        EXPECT_EQ(Text(u"Image.IPTC.Time Created#DefaultTime"_qs), shown(c.time, 0));
        EXPECT_EQ(Text(u"Image.IPTC.Time Created#LongTimeLocal"_qs), shown(c.local, 8));
        EXPECT_EQ(Text(u"Image.IPTC.Time Created#ShortTimeLocal"_qs), shown(c.local, 10));
        EXPECT_EQ(Text(u"Image.IPTC.Time Created#DefaultTimeLocal"_qs), shown(c.local, 0));
        EXPECT_EQ(Text(u"Image.IPTC.Keywords"_qs), u"a, b, c"_qs);
        EXPECT_EQ(Text(u"Image.IPTC.Caption"_qs), u"one"_qs);
        EXPECT_EQ(Text(u"Image.IPTC.Date Created#DefaultDate"_qs),
                  Text(u"Image.IPTC.Date Created#LongDate"_qs));
        EXPECT_EQ(Text(u"Image.IPTC.Date Created#LongDate"_qs),
                  CLocale().FormatDate(COleDateTime(2007, 12, 24, 12, 0, 0), DATE_LONGDATE));
    }
    EXPECT_EQ(m_table->loads[0], n);
}

TEST_F(ImgVarTableTest, AnOfflineFileIsReadFromItsCacheImage) {
    const QString cache = m_dir.Path(u"cache.jpg");
    WriteFile(cache, IptcJpeg({{25, {u"sea"_qs}}}));
    const uint32_t oid = AddFile(u"gone.jpg"_qs);
    // The entry has to be there before SetImage, which with true reads the metadata at once and
    // takes it from this path.
    m_document->offline.insert(oid, cache);
    ASSERT_EQ(m_table->SetImage(oid, true), 10001u);
    EXPECT_EQ(Text(u"Image.IPTC.Keywords"_qs), u"sea"_qs);
    // The profile is asked of the file itself, which cannot be reached.
    EXPECT_TRUE(IsNull(u"Image.ICC.ProfileName"_qs));
    EXPECT_EQ(m_table->loads, (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(ImgVarTableTest, XMPIndexRecordsAndArrays) {
    const uint32_t oid = AddFile(u"a.jpg"_qs, Jpeg());
    const std::string dc = "http://purl.org/dc/elements/1.1/";
    std::vector<SFTIRecord> rows(7);
    rows[0].tag = dc + "dc:subject[1]";
    rows[0].value = "sea";
    rows[1].tag = dc + "dc:subject[2]";
    rows[1].value = "sand";
    rows[2].tag = dc + "dc:title/*[@xml:lang='x-default']";
    rows[2].value = "Title";
    rows[3].tag = "plain";
    rows[3].value = "v\xC3\xA4";
    const std::string exif = "http://ns.adobe.com/exif/1.0/exif:";
    rows[4].tag = exif + "GPSLatitude";
    // Degrees and decimal minutes: 48 + 30.0/60 is 48.5.
    rows[4].value = "48,30.0N";
    rows[5].tag = exif + "GPSLongitude";
    // Degrees, minutes and seconds: 2 + 15/60 + 0/3600 is 2.25, and W makes it negative.
    rows[5].value = "2,15,0W";
    rows[6].tag = exif + "GPSAltitude";
    // A fraction: -3519/100 is -35.19, which shows as -35 where rounding down would give -36.
    rows[6].value = "-3519/100";
    ASSERT_EQ(m_engine.SetXMPFTI(oid, rows), 10001u);
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    const QString prefix = u"Image.XMP.http://purl.org/dc/elements/1.1/"_qs;
    // Items [1] and [2] also make a variable for the whole array, named without an index and
    // joined in index order.
    EXPECT_EQ(Text(prefix + u"dc:subject"_qs), u"sea, sand"_qs);
    EXPECT_EQ(Text(prefix + u"dc:subject[1]"_qs), u"sea"_qs);
    EXPECT_EQ(Text(prefix + u"dc:subject[2]"_qs), u"sand"_qs);
    EXPECT_EQ(Text(prefix + u"dc:title/*[@xml:lang='x-default']"_qs), u"Title"_qs);
    // A qualified item makes no array.
    EXPECT_EQ(Text(prefix + u"dc:title"_qs), u"<none>"_qs);
    EXPECT_EQ(Text(u"Image.XMP.plain"_qs), u"v\u00E4"_qs);
    EXPECT_EQ(Text(u"Image.GPS.Latitude"_qs), u"48.500000000000"_qs);
    EXPECT_EQ(Text(u"Image.GPS.LatitudeRef"_qs), u"N"_qs);
    EXPECT_EQ(Text(u"Image.GPS.Longitude"_qs), u"-2.250000000000"_qs);
    EXPECT_EQ(Text(u"Image.GPS.LongitudeRef"_qs), u"W"_qs);
    // Truncated toward zero.
    EXPECT_EQ(Text(u"Image.GPS.Altitude"_qs), u"-35"_qs);
    // GPS values are derived from the XMP records, so both kinds of name share one load.
    EXPECT_EQ(m_table->loads[2], 1);

    // The variables met stay for other images, empty.
    ASSERT_EQ(m_table->SetImage(AddFile(u"b.jpg"_qs), false), 10001u);
    EXPECT_TRUE(IsNull(prefix + u"dc:subject"_qs));
}

TEST_F(ImgVarTableTest, TheEmbeddedProfileNamesItself) {
    fixtures::SJpegOptions options;
    options.icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    const uint32_t oid =
        AddFile(u"icc.jpg"_qs, fixtures::MakeJpeg(fixtures::Pattern(8, 8), options));
    QString expected;
    // The engine reads the expected name from the same file, so the test does not depend on what
    // Qt calls its sRGB profile.
    ASSERT_TRUE(CTQImgEngine::GetColorProfileName(PhotoPath(u"icc.jpg"_qs), expected));
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    EXPECT_EQ(Expand(u"{Image.ICC.ProfileName}"_qs), expected);
    EXPECT_FALSE(expected.isEmpty());
    ASSERT_EQ(m_table->SetImage(AddFile(u"plain.jpg"_qs, Jpeg()), false), 10001u);
    EXPECT_TRUE(IsNull(u"Image.ICC.ProfileName"_qs));
}

TEST_F(ImgVarTableTest, AFileTheXMPStoreHoldsNothingForIsReadIntoIt) {
    const QString path = m_dir.Path(u"xmp.jpg");
    WriteFile(path, Jpeg());
    CTQXMP xmp;
    ASSERT_EQ(xmp.SetField("http://purl.org/dc/elements/1.1/", "dc:format", "image/x-test"), 0);
    ASSERT_EQ(xmp.CopyToFile(path), CTQXMP::eOK);
    const uint32_t oid = AddFile(u"x.jpg"_qs, ReadFile(path));
    ASSERT_EQ(m_table->SetImage(oid, false), 10001u);
    // This read has to come before the store is asked, as it is what loads the file's XMP and puts
    // it there as records.
    EXPECT_EQ(Text(u"Image.XMP.http://purl.org/dc/elements/1.1/dc:format"_qs), u"image/x-test"_qs);
    std::vector<SFTIRecord> rows;
    ASSERT_EQ(m_engine.GetXMPFTI(oid, rows), 10001u);
    EXPECT_FALSE(rows.empty());
}

// Damaged image files and wild index records end each image with a result, never a crash.
TEST_F(ImgVarTableTest, DamagedMetadataMeetsAMutationTest) {
    const QByteArray valid = IptcJpeg({{25, {u"a"_qs, u"b"_qs}}, {60, {u"143000+0200"_qs}}});
    // The IPTC file is handed on to take the EXIF data as well, so one file carries both and a
    // mutation can hit either.
    const QByteArray both = ExifJpeg(36867, u"2007:06:15 14:03:09"_qs, valid);
    const uint32_t oid = AddFile(u"m.jpg"_qs, both);
    const auto mutations = ByteMutations(both, {}, 58, 60);
    for (size_t i = 0; i < mutations.size(); i += 4) {
        WriteFile(PhotoPath(u"m.jpg"_qs), mutations[i]);
        // Loading at once makes SetImage itself read the damaged bytes, and the damage must not
        // change its result.
        EXPECT_EQ(m_table->SetImage(oid, true), 10001u) << i;
        Expand(u"{Image.IPTC.Keywords} {Image.EXIF.Date and time Original#Long}"_qs);
    }
    // A fixed seed gives the same records in each run, so a failure can be repeated.
    std::mt19937 random(58);
    std::vector<SFTIRecord> rows(40);
    // Characters with a meaning in XMP paths, and 0xC3, which starts a two-byte UTF-8 sequence
    // that stays unfinished here. The size less 1 used below keeps the closing zero of the literal
    // out of the choice.
    const char pieces[] = "/[]*?@xml:lang='a\xC3";
    for (SFTIRecord& row : rows)
        for (int k = 0; k < 12; ++k) {
            row.tag += pieces[random() % (sizeof pieces - 1)];
            row.value += char(random() % 256);
        }
    ASSERT_EQ(m_engine.SetXMPFTI(oid, rows), 10001u);
    EXPECT_EQ(m_table->SetImage(oid, true), 10001u);
}
