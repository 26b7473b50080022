/*
 * Pins the byte layout of the selector's feature records and what loading does with older
 * versions, absent fields and wrong counts. Tests either compare stored bytes with literal hex or
 * build an older stream with CStreamWriter and check the fields it loads into. The SSelCoreData
 * part comes first and takes 151 bytes in version 16, so offsets are written as 151 plus a
 * position in the record's own part. Where a test must show that loading overwrites old values, it
 * presets them and calls Load on that object instead of using LoadRecord.
 */
#include "SelTestSupport.h"

#include "OleDateTime.h"
#include "SelCategories.h"
#include "SelColor.h"
#include "SelDimensions.h"
#include "SelDistance.h"
#include "SelFileDateTime.h"
#include "SelFileFormat.h"
#include "SelFileName.h"
#include "SelFileSize.h"
#include "SelFolders.h"
#include "SelLimits.h"
#include "SelMask.h"
#include "SelMatch.h"
#include "SelPlugIn.h"
#include "SelProps.h"
#include "SelXMP.h"

#include <gtest/gtest.h>

namespace {

// Two hex digits stand for one byte, so 128 bytes give 256 digits.
std::string Zeros(int n) {
    return std::string(size_t(2 * n), '0');
}

std::string Repeat(const char* hex, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += hex;
    return s;
}

// The common part of a record after Reset with Option 0.
std::string ResetCommonHex() {
    // The version takes 2 bytes, the tag 14 (8 plus two per character), the three flags 3, Option
    // 4 and Reserved 128, together 151. Numbers are stored low byte first, so 1000 is version 16.
    return "1000" + HexText("SCD") + "000000" + "00000000" + Zeros(128);
}

TEST(SSelCoreData, CommonPartIsWrittenAsVersion16WhateverVersionHolds) {
    SSelCoreData common;
    common.Version = 3;
    common.Active = true;
    common.InterActive = true;
    common.Option = 0x01020304;
    common.Reserved[0] = 0xAB;
    common.Reserved[127] = 0xCD;
    const QByteArray bytes = StoredRecord(common);
    ASSERT_EQ(bytes.size(), 151);
    // The flags are stored in the order Active, NeedsOriginals, InterActive, which puts them at
    // bytes 16, 17 and 18. Only the middle one is unset here.
    EXPECT_EQ(bytes.toHex().toStdString(),
              "1000" + HexText("SCD") + "010001" + "04030201" + "ab" + Zeros(126) + "cd");
    // Storing writes 16 but leaves the record's own Version alone.
    EXPECT_EQ(common.Version, 3);

    const SSelCoreData back = LoadRecord<SSelCoreData>(bytes);
    EXPECT_EQ(back.Version, 16);
    EXPECT_TRUE(back.Active && back.InterActive && !back.NeedsOriginals);
    EXPECT_EQ(back.Option, 0x01020304u);
    EXPECT_EQ(back.Reserved, common.Reserved);
}

TEST(SSelCoreData, OlderCommonPartsReadOnlyWhatTheyHold) {
    // Version 1: Active and NeedsOriginals only; the own part follows at once.
    SSelLimits v1;
    // These values are absent from a version 1 stream, so they show whether Load puts defaults in
    // place of what the object held before.
    v1.Option = 9;
    v1.InterActive = true;
    v1.Reserved.fill(7);
    CTQMemFile mem{false, 4096, 4096};
    // The last 28 bytes of a stored SSelLimits are its seven 32-bit values: 195 bytes less 151 for
    // the common part and 16 for the own version and tag.
    LoadBytes(mem, CStreamWriter().Common(1, true, true).Own(16, u"SLM").Bytes() +
                       StoredRecord(SSelLimits()).right(28));
    v1.Load(&mem, true);
    EXPECT_TRUE(v1.Active && v1.NeedsOriginals);
    EXPECT_FALSE(v1.InterActive);
    EXPECT_EQ(v1.Option, 0u);
    EXPECT_EQ(v1.Reserved, SSelCoreData().Reserved);
    EXPECT_EQ(v1.Version, 1);

    // Version 2: InterActive and Reserved, but no Option word.
    SSelCoreData v2;
    v2.Option = 9;
    LoadBytes(mem, CStreamWriter().Common(2, false, true, true, 0, 0x5A).Bytes());
    v2.Load(&mem, true);
    EXPECT_TRUE(v2.InterActive && v2.NeedsOriginals && !v2.Active);
    EXPECT_EQ(v2.Option, 0u);
    EXPECT_EQ(v2.Reserved[0], 0x5A);
    EXPECT_EQ(v2.Reserved[127], 0x5A);
}

TEST(SSelCoreData, ResetKeepsVersionAndOption) {
    // Reset clears the three flags and Reserved but not these two fields, so stored bytes after a
    // Reset still depend on the Option held before.
    SSelFileSize size;
    size.Version = 2;
    size.Option = 5;
    size.Active = size.NeedsOriginals = size.InterActive = true;
    size.Reserved[3] = 1;
    size.Reset();
    EXPECT_EQ(size.Version, 2);
    EXPECT_EQ(size.Option, 5u);
    EXPECT_FALSE(size.Active || size.NeedsOriginals || size.InterActive);
    EXPECT_EQ(size.Reserved[3], 0);
}

TEST(SSelLimits, ResetRecordIs195Bytes) {
    SSelLimits limits;
    limits.Reset();
    // The seven words are 0, 1, 75, 50, 500, 0 and 0. The third is MinScore, the fifth MaxResults
    // and the last PropertyMatchAny, in the order the next test writes them.
    EXPECT_EQ(StoredRecord(limits).toHex().toStdString(),
              ResetCommonHex() + "1000" + HexText("SLM") + "00000000" + "01000000" + "4b000000" +
                  "32000000" + "f4010000" + "00000000" + "00000000");
}

TEST(SSelLimits, MaxResultsIsKeptWithinOneTo32000) {
    // Values outside the range move to its nearer end: 40000 gives 32000 and -5 gives 1. A stored
    // 1 is special in version 2, where it loads as 500, while 0 in that version still gives 1.
    struct Case {
        uint16_t version;
        int32_t stored;
        int32_t loaded;
    } cases[] = {
        {16, 40000, 32000}, {16, 32000, 32000}, {2, 1, 500}, {16, 1, 1},
        {16, -5, 1},        {16, 0, 1},         {2, 0, 1},   {1, 7, 7},
    };
    for (const Case& c : cases) {
        CStreamWriter w;
        w.Common(16, true, false).Own(c.version, u"SLM") << int32_t(1) << int32_t(0) << int32_t(60)
                                                         << int32_t(10) << c.stored << int32_t(1);
        // A version 1 own part ends after six words, and PropertyMatchAny then loads as 0.
        if (c.version >= 2)
            w << int32_t(1);
        const SSelLimits limits = LoadRecord<SSelLimits>(w.Bytes());
        EXPECT_EQ(limits.MaxResults, c.loaded) << c.version << " " << c.stored;
        EXPECT_EQ(limits.PropertyMatchAny, c.version >= 2 ? 1 : 0);
        EXPECT_EQ(limits.MinScore, 60);
    }
}

TEST(SSelFolders, FirstVersionUsesTheListedFolders) {
    CStreamWriter w;
    w.Common(16, true, false).Own(1, u"SFL") << std::vector<uint32_t>{4, 9} << int32_t(1) << true;
    const SSelFolders folders = LoadRecord<SSelFolders>(w.Bytes());
    EXPECT_EQ(folders.Folders, (std::vector<uint32_t>{4, 9}));
    EXPECT_EQ(folders.Operator, 1);
    EXPECT_TRUE(folders.IncludeSubFolders);
    // The version 1 stream carries no Mode, so this value comes from the loader.
    EXPECT_EQ(folders.Mode, 1);
}

TEST(SSelFileDateTime, LegacyDefaultsAreLocalTimes) {
    {
        CTimeZoneGuard utc("UTC0");
        SSelFileDateTime date;
        date.Reset();
        // Midnight on 1 February 1970 in UTC, counted in seconds from the epoch.
        EXPECT_EQ(date.LegacyStart, 31 * 86400);
        // Year 136, month index 12, day 31 normalises to 31 January 2037.
        EXPECT_EQ(date.LegacyEnd, 2116972800);
        EXPECT_EQ(COleDateTime(date.Start).GetYear(), 1980);
        // Day 29221 of the OLE date count is 1 January 1980.
        EXPECT_DOUBLE_EQ(date.Start, 29221.0);
        EXPECT_EQ(COleDateTime(date.End).GetYear(), 2136);
        EXPECT_EQ(COleDateTime(date.End).GetMonth(), 12);
        EXPECT_EQ(COleDateTime(date.End).GetDay(), 31);
    }
    // The POSIX form CET-1 means one hour ahead of UTC, so local midnight comes 3600 seconds
    // earlier in epoch time than in the block above.
    CTimeZoneGuard berlin("CET-1");
    SSelFileDateTime date;
    date.Reset();
    EXPECT_EQ(date.LegacyStart, 31 * 86400 - 3600);
    EXPECT_EQ(date.LegacyEnd, 2116972800 - 3600);
}

TEST(SSelFileDateTime, FirstVersionTakesTheRangeFromTheLegacyTimes) {
    CTimeZoneGuard zone("CET-1");
    CStreamWriter w;
    // The last two words are the legacy start and end, 0 and 86400 seconds. Day 25569 of the OLE
    // count is 1 January 1970, so they load as 25569 and 25570, each plus one hour.
    w.Common(16, true, false).Own(1, u"SDT") << int32_t(0) << int32_t(1) << int32_t(2)
                                             << int32_t(1) << int32_t(0) << int32_t(0)
                                             << int32_t(86400);
    const SSelFileDateTime date = LoadRecord<SSelFileDateTime>(w.Bytes());
    EXPECT_EQ(date.Mode, 1);
    // Local time of the epoch is 01:00 on 1 January 1970.
    EXPECT_DOUBLE_EQ(date.Start, 25569.0 + 1.0 / 24);
    EXPECT_DOUBLE_EQ(date.End, 25570.0 + 1.0 / 24);
}

TEST(SSelFileName, NeedsOriginalsFollowsTheMode) {
    for (int32_t mode : {0, 1, 2, 3}) {
        SSelFileName name;
        name.Reset();
        name.Mode = mode;
        // Preset to the opposite of the expected value, so the test fails if storing merely copies
        // the flag. The object loaded below is preset in the same way.
        name.NeedsOriginals = mode >= 2;
        const QByteArray bytes = StoredRecord(name);
        // Byte 17 is NeedsOriginals in the common part: 2 bytes of version, 14 of tag and 1 of
        // Active come before it.
        EXPECT_EQ(bool(bytes[17]), mode < 2) << mode;
        SSelFileName back;
        back.NeedsOriginals = mode >= 2;
        CTQMemFile mem{false, 4096, 4096};
        LoadBytes(mem, bytes);
        back.Load(&mem, true);
        EXPECT_EQ(back.NeedsOriginals, mode < 2) << mode;
    }
    CStreamWriter v1;
    // A version 1 own part ends with the pattern, so Negate has to come out as 0.
    v1.Common(16, true, false).Own(1, u"SFN") << int32_t(2) << u"*.jpg"_qs;
    const SSelFileName old = LoadRecord<SSelFileName>(v1.Bytes());
    EXPECT_EQ(old.Pattern, u"*.jpg"_qs);
    EXPECT_EQ(old.Negate, 0);
}

TEST(SSelColorAndMask, ResetFormsAndFixedLengths) {
    SSelColor color;
    color.Reset();
    const QByteArray colorBytes = StoredRecord(color);
    // The length word 40060000 is 1600, which is 400 cells of four bytes each. The mask below
    // stores one byte per cell, hence 90010000 for 400.
    EXPECT_EQ(colorBytes.mid(151).toHex().toStdString(),
              "1000" + HexText("SDC") + "00000000" + "32000000" + "40060000" +
                  Repeat("ffffff00", 400));
    SSelMask mask;
    mask.Reset();
    const QByteArray maskBytes = StoredRecord(mask);
    EXPECT_EQ(maskBytes.mid(151).toHex().toStdString(),
              "1000" + HexText("SMA") + "00000000" + "90010000" + Repeat("01", 400));

    // A wrong length word changes nothing: the grid and the mask have fixed sizes.
    QByteArray odd = colorBytes;
    // Skips the common part, 16 bytes of own version and tag and two words to reach the length,
    // which drops from 1600 to 1552.
    odd[151 + 16 + 8] = 0x10;
    const SSelColor colorBack = LoadRecord<SSelColor>(odd);
    EXPECT_EQ(colorBack.Grid[0], 255);
    EXPECT_EQ(colorBack.Grid[3], 0);
    odd = maskBytes;
    // The mask's length follows a single word and becomes 383 here. A loader that obeyed it would
    // stop before the last byte, so the 0 written there has to arrive in Mask[399].
    odd[151 + 16 + 4] = 0x7F;
    odd[odd.size() - 1] = 0;
    const SSelMask maskBack = LoadRecord<SSelMask>(odd);
    EXPECT_EQ(maskBack.Mask[0], 1);
    EXPECT_EQ(maskBack.Mask[399], 0);
}

// This Reset leaves Active set, unlike that of SSelFileSize, and the own part carries version 1
// instead of 16.
TEST(SSelDistance, OwnPartAndResetThatKeepsTheCommonPart) {
    SSelDistance distance;
    distance.Active = true;
    distance.Reset();
    EXPECT_TRUE(distance.Active);
    const std::string own = StoredRecord(distance).mid(151).toHex().toStdString();
    // Lengths count hex digits: 4 for the version, 32 for the 16-byte tag and 8 for one word.
    EXPECT_EQ(own.substr(0, 4 + 2 * 16 + 8), "0100" + HexText("SDDI") + "01000000");
    // The coordinates are stored as text, so the search is for their exact digits, the latitude
    // first.
    const size_t latitude = own.find(HexText("52.52426800000001"));
    const size_t longitude = own.find(HexText("13.40628999999999"));
    ASSERT_NE(latitude, std::string::npos);
    ASSERT_NE(longitude, std::string::npos);
    EXPECT_LT(latitude, longitude);
    EXPECT_EQ(own.substr(own.size() - HexText("0").size()), HexText("0"));
}

TEST(SSelProps, ClauseCountsOtherThanThree) {
    SSelProps props;
    props.Reset();
    props.ColumnType = CTQProperty::eInt;
    props.SetName = u"Image"_qs;
    props.ColumnName = u"ISO"_qs;
    for (int i = 0; i < 3; ++i) {
        props.Clauses[size_t(i)].Operator = i + 1;
        props.Clauses[size_t(i)].TextMode = 0;
        props.Clauses[size_t(i)].Low.SetInt(int32_t(100 * (i + 1)));
    }
    props.Negate = 1;
    const QByteArray three = StoredRecord(props);
    const SSelProps back = LoadRecord<SSelProps>(three);
    EXPECT_EQ(StoredRecord(back), three);

    // The same record with its third clause cut out (count 2) and with a fourth added.
    CTQMemFile clauseMem{false, 4096, 4096};
    // A clause is an operator, a text mode, accept bits and three properties; this one leaves all
    // three properties at their defaults.
    clauseMem << int32_t(2) << int32_t(1) << int32_t(4) << CTQProperty() << CTQProperty()
              << CTQProperty();
    const QByteArray extraClause = StoredBytes(clauseMem);
    // Writes the third clause alone in stream order, so its size tells how many bytes to cut out
    // below.
    const QByteArray clause3 = Written([&](CTQMemFile& m) {
        const SSelProps::SClause& c = props.Clauses[2];
        m << c.Operator << c.TextMode << c.AcceptBits << c.Low << c.High << c.Value;
    });
    // Before the clause count lie the common part, version, tag, one word, the names Image and ISO
    // with 8 bytes plus two per character each, and another word: 209 bytes. The next check
    // catches a layout that has moved.
    const qsizetype countAt = 151 + 2 + 16 + 4 + (8 + 2 * 5) + (8 + 2 * 3) + 4;
    ASSERT_EQ(three.mid(countAt, 4).toHex(), QByteArray("03000000"));
    // Negate takes the last four bytes, so the clauses end here, and cutting or inserting at this
    // point affects only the last of them.
    const qsizetype negateAt = three.size() - 4;

    QByteArray two = three;
    two.remove(negateAt - clause3.size(), clause3.size());
    two[countAt] = 2;
    SSelProps twoBack;
    // Stale values in the third clause show that a stream with two clauses returns it to its
    // defaults instead of leaving it as it was.
    twoBack.Clauses[2].Operator = 9;
    twoBack.Clauses[2].Low.SetInt(int32_t(5));
    CTQMemFile mem{false, 4096, 4096};
    LoadBytes(mem, two);
    twoBack.Load(&mem, true);
    EXPECT_EQ(twoBack.Clauses[1].Operator, 2);
    EXPECT_EQ(twoBack.Clauses[2].Operator, 0);
    EXPECT_EQ(twoBack.Clauses[2].TextMode, 1);
    EXPECT_TRUE(twoBack.Clauses[2].Low.IsNull());
    EXPECT_EQ(twoBack.Negate, 1);

    QByteArray four = three;
    four.insert(negateAt, extraClause);
    four[countAt] = 4;
    // The fourth clause has to be read past and dropped. If it were left in the stream, Negate
    // would be taken from its bytes, and storing again would not give the three-clause record.
    const SSelProps fourBack = LoadRecord<SSelProps>(four);
    EXPECT_EQ(fourBack.Clauses[2].Operator, 3);
    EXPECT_EQ(fourBack.Negate, 1);
    EXPECT_EQ(StoredRecord(fourBack), three);
}

TEST(SSelProps, GenerateIDJoinsSetAndColumnWithPoints) {
    EXPECT_EQ(SSelProps::GenerateID(u"Image"_qs, u"Artist"_qs), u"TQSELProperties.Image.Artist"_qs);
}

TEST(SSelProps, AClauseCountTheStreamCannotHoldIsRefused) {
    SSelProps props;
    props.Reset();
    QByteArray bytes = StoredRecord(props);
    // After Reset both names take only their 8-byte prefix, which puts the count at 193.
    const qsizetype countAt = 151 + 2 + 16 + 4 + 8 + 8 + 4;
    ASSERT_EQ(bytes.mid(countAt, 4).toHex(), QByteArray("03000000"));
    // Setting the high byte turns the count 3 into 0x40000003, over a billion clauses. The read
    // has to end with 10203, the FileRead code.
    bytes[countAt + 3] = 0x40;
    EXPECT_EQ(ThrownCode([&] { LoadRecord<SSelProps>(bytes); }), 10203u);
    // 90 bytes per clause: three clauses need 270 bytes after the count.
    SSelProps shortProps;
    shortProps.Reset();
    // Keeps 269 bytes after the count, one less than three clauses need at the least, so the
    // boundary itself is tested.
    QByteArray cut = StoredRecord(shortProps).left(countAt + 4 + 269);
    EXPECT_EQ(ThrownCode([&] { LoadRecord<SSelProps>(cut); }), 10203u);
}

TEST(SSelMatch, LoadStartsFromTheResetValues) {
    CStreamWriter w;
    w.Common(16, true, false).Own(1, u"SDMA") << int32_t(1) << int32_t(1) << int32_t(3)
                                              << int32_t(10) << int32_t(40) << int32_t(1);
    SSelMatch match;
    // A version 1 own part has no HalfSampling, so the preset 1 must give way to the reset value
    // 0.
    match.HalfSampling = 1;
    match.InterActive = true;
    CTQMemFile mem{false, 4096, 4096};
    LoadBytes(mem, w.Bytes());
    match.Load(&mem, true);
    EXPECT_EQ(match.HalfSampling, 0);
    EXPECT_EQ(match.ColorWeight, 40);
    EXPECT_TRUE(match.Active);
}

TEST(SSelXMP, VersionGates) {
    for (uint16_t version : {1, 2, 3}) {
        CStreamWriter w;
        w.Common(16, true, false).Own(version, u"SDXM") << int32_t(1) << int32_t(2) << u"dc:subject"_qs
                                                       << u"tree"_qs;
        // RegularExpression exists from version 2 and Invert from version 3; below that each has
        // to load as 0.
        if (version >= 2)
            w << int32_t(1);
        if (version >= 3)
            w << int32_t(1);
        const SSelXMP xmp = LoadRecord<SSelXMP>(w.Bytes());
        EXPECT_EQ(xmp.Query, u"tree"_qs);
        EXPECT_EQ(xmp.RegularExpression, version >= 2 ? 1 : 0);
        EXPECT_EQ(xmp.Invert, version >= 3 ? 1 : 0);
    }
}

// Every record written with version 16 reads back with the same values: its stored form
// is the same bytes again.
TEST(SelFeatureRecords, EveryRecordRoundTrips) {
    // Applied in the loop, after each record's own Reset, because a Reset would clear the flags
    // and Reserved again.
    auto common = [](SSelCoreData& r) {
        r.Active = true;
        r.InterActive = true;
        r.Option = 77;
        r.Reserved[10] = 0xEE;
    };
    SSelLimits limits;
    limits.Reset();
    limits.MaxResults = 1234;
    limits.PropertyMatchAny = 1;
    SSelFolders folders;
    folders.Reset();
    folders.Folders = {1, 2, 3};
    folders.Mode = 1;
    SSelCategories categories;
    categories.Reset();
    categories.Categories = {8};
    categories.Mode = 2;
    SSelFileFormat format;
    format.Reset();
    format.Formats.Set(40, 0);
    SSelFileSize size;
    size.Reset();
    size.MinSizeKB = 12;
    SSelFileDateTime date;
    date.Reset();
    date.Start = 40000.5;
    SSelDimensions dims;
    dims.Reset();
    dims.Orientation = 3;
    SSelFileName name;
    name.Reset();
    name.Mode = 3;
    name.Pattern = u"IMG_*"_qs;
    name.Negate = 1;
    SSelColor color;
    color.Reset();
    color.Grid[7] = 1;
    SSelMatch match;
    match.Reset();
    match.HalfSampling = 1;
    SSelMask mask;
    mask.Reset();
    mask.Mask[399] = 0;
    SSelXMP xmp;
    xmp.Reset();
    xmp.Query = u"Grüße"_qs;
    xmp.Invert = 1;
    SSelDistance distance;
    distance.Reset();
    distance.Radius = 12.5;
    SSelProps props;
    props.Reset();
    props.Clauses[1].Value.SetString(u"x"_qs);
    SSelPlugIn plugIn;
    plugIn.Reset();
    plugIn.Settings.SetData("abc", 3);

    // Pointers to the common base let one loop store, reset and load every kind of record.
    std::vector<SSelCoreData*> records = {&limits, &folders, &categories, &format, &size,
                                          &date,   &dims,    &name,       &color,  &match,
                                          &mask,   &xmp,     &distance,   &props,  &plugIn};
    for (SSelCoreData* r : records) {
        common(*r);
        CTQMemFile mem{false, 4096, 4096};
        r->Store(&mem, true);
        const QByteArray bytes = StoredBytes(mem);
        mem.Rewind();
        // Clears the object first, so the values found after Load must have come from the stream.
        r->Reset();
        r->Load(&mem, true);
        EXPECT_EQ(r->Reserved[10], 0xEE);
        EXPECT_EQ(r->Option, 77u);
        CTQMemFile again{false, 4096, 4096};
        r->Store(&again, true);
        EXPECT_EQ(StoredBytes(again), bytes) << typeid(*r).name();
    }
    // Equal bytes alone would not reveal a field that is never stored. Reset cleared these values
    // after the first store, so finding them again proves that they went through the stream.
    EXPECT_EQ(limits.MaxResults, 1234);
    EXPECT_EQ(folders.Folders, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(format.Formats.Test(40));
    EXPECT_EQ(name.Pattern, u"IMG_*"_qs);
    EXPECT_EQ(xmp.Query, u"Grüße"_qs);
    EXPECT_EQ(distance.Radius, 12.5);
    EXPECT_EQ(props.Clauses[1].Value.Text(), u"x"_qs);
    ASSERT_EQ(plugIn.Settings.Size(), 3u);
    EXPECT_EQ(std::memcmp(plugIn.Settings.Data(), "abc", 3), 0);
}

TEST(SSelPlugIn, SettingsFollowTheCommonPartWithoutOwnHeader) {
    SSelPlugIn plugIn;
    plugIn.Reset();
    plugIn.Settings.SetData("\x01\x02", 2);
    // The bytes are a 16-bit 16, the 32-bit length 2 and the two data bytes, with no name tag such
    // as SLM among them.
    EXPECT_EQ(StoredRecord(plugIn).mid(151).toHex(), QByteArray("1000020000000102"));
}

} // namespace
