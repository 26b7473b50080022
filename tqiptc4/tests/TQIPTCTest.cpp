/*
 * Tests how CIPTC loads its descriptors, reads the IPTC datasets of a file into fields, and parses
 * and formats dates, times and zones. Fields are addressed by dataset number: 25 holds keywords,
 * 55 a date, 60 a time and 120 the caption. Reading or writing a file needs CIPTCFolder::Init
 * first, while SetField and the date and time getters also work on a record that was not
 * initialised. CIPTCFolder points the profile at a file of its own, so it has to exist before a
 * test changes a profile setting.
 */
#include "TQIPTCFixtures.h"

#include "OleDateTime.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using namespace iptcfixtures;

std::vector<uint32_t> Ids(const std::vector<CTQIPTCINI::STagInfo>& tags) {
    std::vector<uint32_t> ids;
    for (const CTQIPTCINI::STagInfo& tag : tags)
        ids.push_back(tag.ID);
    return ids;
}

// Gives the same vector type as the overload for descriptors, so fields and descriptors can be
// compared directly, order included.
std::vector<uint32_t> Ids(const std::vector<CIPTC::SIPTCItem>& fields) {
    std::vector<uint32_t> ids;
    for (const CIPTC::SIPTCItem& item : fields)
        ids.push_back(item.dataset);
    return ids;
}

TEST(CIPTC, InitializeLoadsTheShippedDescriptorsInFileOrder) {
    const CIPTCFolder folder;
    CIPTC record;
    // A record counts as dirty until it is initialised, and again after ShutDown, so IsDirty alone
    // does not mean that there are edits to save.
    EXPECT_TRUE(record.IsDirty());
    folder.Init(record);
    EXPECT_FALSE(record.IsDirty());
    std::vector<CTQIPTCINI::STagInfo> tags;
    ASSERT_TRUE(record.GetDescriptors(tags));
    ASSERT_EQ(tags.size(), 56u);
    EXPECT_EQ(tags.front().ID, 3u);
    EXPECT_EQ(tags.back().ID, 202u);
    const std::vector<uint32_t> ids = Ids(tags);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    CTQIPTCINI::STagInfo tag;
    ASSERT_TRUE(record.GetDescriptor(25, tag));
    EXPECT_EQ(tag.NAME, u"Keywords");
    EXPECT_TRUE(tag.REPEATABLE);
    EXPECT_TRUE(tag.STANDARD);
    ASSERT_TRUE(record.GetDescriptor(55, tag));
    EXPECT_EQ(tag.NAME, u"Date Created");
    EXPECT_EQ(tag.TYPE, CTQIPTCINI::eDate);
    ASSERT_TRUE(record.GetDescriptor(120, tag));
    EXPECT_EQ(tag.NAME, u"Caption/Abstract");
    EXPECT_EQ(tag.DISPLAYHEIGHT, 6);
    // Neither 0 nor 240 has a shipped descriptor; other tests rely on 240 being free.
    EXPECT_FALSE(record.GetDescriptor(0, tag));
    EXPECT_FALSE(record.GetDescriptor(240, tag));

    record.ShutDown();
    EXPECT_TRUE(record.IsDirty());
}

TEST(CIPTC, InitializeWithoutDescriptorsGives13AndReadsNothing) {
    const CIPTCFolder folder;
    CIPTC record;
    // The user folder is passed as the descriptor folder too, and it holds no descriptor file.
    EXPECT_EQ(record.Initialize(folder.Folder(), folder.Folder()), CIPTC::eNotInitialized);
    // This value is the witness that the refused read below leaves the fields alone.
    record.SetField(25, Text(u"kept"_qs), false);
    CIPTC::SIPTCFormatInfo info;
    const QString path = folder.Write(u"a.jpg", SampleJpeg());
    EXPECT_EQ(record.ReadIPTCBlob(path, info), CIPTC::eNotInitialized);
    EXPECT_EQ(record.WriteIPTCBlob(path, info), CIPTC::eNotInitialized);
    EXPECT_EQ(Texts(record, 25), QStringList{u"kept"_qs});
}

TEST(CIPTC, TheUserDescriptorFileReplacesKnownIdsInPlaceAndAppendsNewOnes) {
    const CIPTCFolder folder;
    // The file begins with a UTF-8 byte order mark and a comment line. Section 1 reuses ID 120,
    // section 2 brings the new ID 240 with VALUE given twice, and section 3 has no ID and is
    // dropped, so 56 shipped descriptors become 57.
    folder.Write(u"tqiptcusr4.ipt",
                 "\xEF\xBB\xBF; mine\n[Caption]\nID=120\nNAME=Beschreibung\nDISPLAYHEIGHT=99\n"
                 "[Mine]\nID=240\nNAME=Job\nSTANDARD=0\nVALUE=A\nVALUE=B\n[Broken]\nNAME=no id\n");
    CIPTC record;
    folder.Init(record);
    std::vector<CTQIPTCINI::STagInfo> tags;
    record.GetDescriptors(tags);
    ASSERT_EQ(tags.size(), 57u);
    const auto caption =
        std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.ID == 120; });
    EXPECT_EQ(caption->NAME, u"Beschreibung");
    // The file asks for 99, and the height is limited to 20.
    EXPECT_EQ(caption->DISPLAYHEIGHT, 20);
    // 122 still follows 120, so the user's entry took the old one's place instead of moving to the
    // end.
    EXPECT_EQ(caption + 1,
              std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.ID == 122; }));
    EXPECT_EQ(tags.back().ID, 240u);
    EXPECT_FALSE(tags.back().STANDARD);
    ASSERT_EQ(tags.back().VALUES.size(), 2);
    EXPECT_EQ(tags.back().VALUES[1].Text(), u"B");
}

TEST(CIPTC, ReadsTheDatasetsOfAJpegIntoOneFieldPerDescriptor) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    CIPTC::SIPTCFormatInfo info;
    ASSERT_EQ(record.ReadIPTCBlob(folder.Write(u"sample.jpg", SampleJpeg()), info), CIPTC::eOK);
    EXPECT_EQ(info.kind, CIPTC::eKindJPEG);
    EXPECT_EQ(info.flags, 0);

    std::vector<CTQIPTCINI::STagInfo> tags;
    record.GetDescriptors(tags);
    // Every descriptor gets a field, in descriptor order, including those for which the file has
    // no dataset.
    EXPECT_EQ(Ids(record.Fields()), Ids(tags));
    // The file holds Keywords twice; both values end up in one field, in file order.
    EXPECT_EQ(Texts(record, 25), (QStringList{u"red"_qs, u"blue"_qs}));
    EXPECT_EQ(Texts(record, 120), QStringList{u"Caption text"_qs});

    CTQProperty date;
    ASSERT_TRUE(record.GetFieldDate(55, date));
    EXPECT_EQ(date.GetType(), CTQProperty::eDateTime);
    // A date without a time is set to noon, and it carries no zone.
    EXPECT_EQ(date.Double(), double(COleDateTime(2007, 12, 24, 12, 0, 0)));
    EXPECT_EQ(date.TimeBIAS(), CTQProperty::NoBias);
    CTQProperty time;
    ASSERT_TRUE(record.GetFieldTime(60, time));
    // A time without a date is placed on 1 January 1980. The clock time stays at 10:15 as written;
    // the zone is kept beside it, -0120 giving -(1 * 60 + 20) = -80 minutes.
    EXPECT_EQ(time.Double(), double(COleDateTime(1980, 1, 1, 10, 15, 0)));
    EXPECT_EQ(time.TimeBIAS(), -80);
    EXPECT_EQ(time.GetTimeBIAS(), u"-0120");
}

TEST(CIPTC, GetFieldTimeTakesSixOrElevenCharacters) {
    // Valid texts are HHMMSS, with bias 0, or HHMMSS followed by a sign and HHMM, so +0530 gives 5
    // * 60 + 30 = 330. The others fail by length (4 or 9 characters), by the hour 25, by an x in
    // place of the sign, or by a letter among the digits.
    const struct {
        const char16_t* text;
        bool ok;
        int32_t bias;
    } cases[] = {
        {u"101500", true, 0},       {u"101500+0530", true, 330}, {u"101500-0030", true, -30},
        {u"101500+0000", true, 0},  {u"1015", false, 0},         {u"251500", false, 0},
        {u"101500x0100", false, 0}, {u"10150a", false, 0},       {u"101500+01", false, 0},
    };
    CIPTC record;
    for (const auto& c : cases) {
        record.SetField(60, Text(QString::fromUtf16(c.text)), true);
        CTQProperty time;
        ASSERT_EQ(record.GetFieldTime(60, time), c.ok) << QString::fromUtf16(c.text).toStdString();
        if (c.ok) {
            EXPECT_EQ(time.TimeBIAS(), c.bias) << QString::fromUtf16(c.text).toStdString();
        }
    }
    CTQProperty date;
    // Seven characters, month 13, a dash inside, and an empty text: a date has to be exactly eight
    // digits that form a real day.
    for (const char16_t* text : {u"2007122", u"20071332", u"2007-1224", u""}) {
        record.SetField(55, Text(QString::fromUtf16(text)), true);
        EXPECT_FALSE(record.GetFieldDate(55, date)) << QString::fromUtf16(text).toStdString();
    }
    // Dataset 30 was not set in this record, so there is nothing to parse.
    EXPECT_FALSE(record.GetFieldDate(30, date));
}

TEST(CIPTC, FormatTimeKeepsTheSignOfZonesUnderAnHour) {
    const COleDateTime time(1980, 1, 1, 9, 5, 7);
    EXPECT_EQ(CIPTC::FormatTime(time, false, 0), u"090507+0000");
    // The hour part of -30 minutes is 0, which has no sign of its own, so the minus must come from
    // the whole bias.
    EXPECT_EQ(CIPTC::FormatTime(time, false, -30), u"090507-0030");
    EXPECT_EQ(CIPTC::FormatTime(time, false, -80), u"090507-0120");
    EXPECT_EQ(CIPTC::FormatTime(time, false, 330), u"090507+0530");
    // With the flag set the bias is ignored: the zone reads +0000 and the digits of the time are
    // not shifted.
    EXPECT_EQ(CIPTC::FormatTime(time, true, 330), u"090507+0000");
    EXPECT_EQ(CIPTC::FormatDate(COleDateTime(2007, 12, 24, 0, 0, 0)), u"20071224");

    // From here on the default zone is read from and written to the profile, which this object
    // redirects to an empty one; without an entry the zone is +0000.
    const CIPTCFolder folder;
    EXPECT_EQ(CIPTC::GetDefaultTZStr(), u"+0000");
    CIPTC::SetDefaultTZ(-30);
    EXPECT_EQ(CIPTC::GetDefaultTZStr(), u"-0030");
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\IPTC"_qs, u"DefaultTZ"_qs, 0), -30);
}

TEST(CIPTC, TodayStandsForTheDateOrTheTimeOfItsDataset) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    // The word is matched in either case and is resolved when the field is read as a date or a
    // time.
    record.SetField(55, Text(u"#TODAY"_qs), true);
    record.SetField(60, Text(u"#today"_qs), true);
    record.SetField(120, Text(u"#TODAY"_qs), true);
    CTQProperty date;
    ASSERT_TRUE(record.GetFieldDate(55, date));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(date.Double(),
              double(COleDateTime(today.year(), today.month(), today.day(), 12, 0, 0)));
    CTQProperty time;
    ASSERT_TRUE(record.GetFieldTime(60, time));
    // Qt gives the offset in seconds and the bias is in minutes, so one hour east is 3600 / 60 =
    // 60.
    EXPECT_EQ(time.TimeBIAS(), QDateTime::currentDateTime().offsetFromUtc() / 60);
    // The same word in the caption's dataset gives no date.
    EXPECT_FALSE(record.GetFieldDate(120, date));
}

TEST(CIPTC, FieldsAreReadAndSetByDataset) {
    const CIPTCFolder folder;
    CIPTC record;
    folder.Init(record);
    CIPTC::SIPTCFormatInfo info;
    ASSERT_EQ(record.ReadIPTCBlob(folder.Write(u"plain.jpg", PlainJpeg()), info), CIPTC::eNoIPTC);
    // The list starts filled to show that GetField empties it. A file without IPTC still leaves a
    // field for each descriptor, so dataset 5 is found but has no values, while 240 has no field.
    QList<CTQProperty> values{Text(u"x"_qs)};
    EXPECT_TRUE(record.GetField(5, values));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_FALSE(record.GetField(240, values));

    const size_t count = record.Fields().size();
    // A dataset without a field gets a new one at the end. The flag chooses between adding a value
    // (false) and replacing those present (true), hence one more field with two values.
    record.SetField(240, Text(u"one"_qs), false);
    record.SetField(240, Text(u"two"_qs), false);
    ASSERT_EQ(record.Fields().size(), count + 1);
    EXPECT_EQ(record.Fields().back().dataset, 240u);
    EXPECT_EQ(Texts(record, 240), (QStringList{u"one"_qs, u"two"_qs}));
    record.SetField(240, Text(u"three"_qs), true);
    EXPECT_EQ(Texts(record, 240), QStringList{u"three"_qs});
    record.SetField(241, QList<CTQProperty>{Text(u"a"_qs), Text(u"b"_qs)});
    EXPECT_EQ(record.Fields().back().dataset, 241u);
    // An empty list clears the values but keeps the field, so GetField still succeeds.
    record.SetField(25, QList<CTQProperty>{});
    EXPECT_TRUE(record.GetField(25, values));
    EXPECT_TRUE(values.isEmpty());
}

TEST(CIPTC, SupportedFormatsAreToldByExtensionInAnyCase) {
    const CIPTCFolder folder;
    // A bare "jpg" and ".jpg" count as extensions too.
    for (const char16_t* name :
         {u"a.JPG", u"b.jpeg", u"c.Jfif", u"d.jpe", u"e.tif", u"f.TIFF", u"g.exif", u"h.thm",
          u"i.psd", u"j.nef", u"k.cr2", u"l.CRW", u"m.dng", u"jpg", u".jpg", u"/x/y/photo.JPG"})
        EXPECT_TRUE(CIPTC::IsSupportedFormat(QString::fromUtf16(name)))
            << QString::fromUtf16(name).toStdString();
    // In the last name the dot belongs to a folder, so the file has no extension.
    for (const char16_t* name : {u"a.png", u"b.gif", u"png", u"", u"/x/jpg.d/file"})
        EXPECT_FALSE(CIPTC::IsSupportedFormat(QString::fromUtf16(name)))
            << QString::fromUtf16(name).toStdString();
    // DNG passed above without a profile entry, so it is on by default; a 0 here switches it off,
    // whatever the case of the extension.
    CTQProfile::WriteInt(u"Settings\\FileFormats"_qs, u"DNGEnabled"_qs, 0);
    EXPECT_FALSE(CIPTC::IsSupportedFormat(u"m.DNG"_qs));

    EXPECT_EQ(CIPTC::GetFormatFromFileExt(u"CRW"_qs).kind, CIPTC::eKindJPEG);
    EXPECT_EQ(CIPTC::GetFormatFromFileExt(u".nef"_qs).kind, CIPTC::eKindTIFF);
    EXPECT_EQ(CIPTC::GetFormatFromFileExt(u"/a/b.psd"_qs).kind, CIPTC::eKindPSD);
    EXPECT_EQ(CIPTC::GetFormatFromFileExt(u"b.png"_qs).kind, CIPTC::eKindNone);
}

TEST(CIPTC, ErrorMessagesNameTheFile) {
    // EError(99) is none of the codes listed before it and must still give a message with the
    // name. The name holds %1, which QString::arg would take for a placeholder if the name were
    // inserted before another argument.
    for (const CIPTC::EError code :
         {CIPTC::eOK, CIPTC::eFailed, CIPTC::eNoIPTC, CIPTC::eFileNotFound, CIPTC::eNotReadable,
          CIPTC::eReadOnly, CIPTC::eUnsupported, CIPTC::eNotInitialized, CIPTC::EError(99)})
        EXPECT_TRUE(CIPTC::GetErrorMessage(code, u"/p/q %1.jpg"_qs).contains(u"/p/q %1.jpg"))
            << int(code);
    EXPECT_NE(CIPTC::GetErrorMessage(CIPTC::eNotReadable, {}),
              CIPTC::GetErrorMessage(CIPTC::eReadOnly, {}));
}

} // namespace
