/*
 * Checks CTQCatFile as a stored record and as a value: its byte layout, reading in the present and
 * the older name form, the choice among its dates, comparison and construction. RecordBytes turns
 * a record into bytes and ReadBack turns bytes into a record, and the streaming tests go through
 * one or both. FullRecord supplies the filled record for tests in which a lost or swapped field
 * has to show.
 */
#include "TQCatFile.h"

#include "OleDateTime.h"
#include "RecordStreams.h"

#include <gtest/gtest.h>

namespace {

// A record whose every block field holds a different value.
CTQCatFile FullRecord() {
    CTQCatFile file(0x01020304, u"Bild Ä.JPG"_qs, 0x0A0B0C0D);
    auto& d = file.Properties();
    // Negative values in signed fields and values above 0x7FFFFFFF in unsigned ones reveal a wrong
    // sign or width after a round trip.
    d.Width = -2;
    d.Height = 480;
    d.FileSize = 0xFFFFFFF0u;
    d.FormatId = 17;
    d.CRC = 0xDEADBEEF;
    d.Added = 1000;
    d.Modified = -1000;
    d.Flags = 0xC3A5;
    d.BitsPerPixel = 24;
    d.LegacyDate = 123456;
    d.VersionOriginal = 99;
    d.VersionTag = 0xFE;
    d.ImageDate = 40000.75;
    for (size_t i = 0; i < d.Reserved.size(); ++i)
        d.Reserved[i] = uint8_t(i + 1);
    return file;
}

TEST(CTQCatFile, StreamsNameAndPackedBlockByteForByte) {
    CTQCatFile file(7, u"a.jpg"_qs, 0);
    auto& d = file.Properties();
    // The constructor stamps both times with the current one, which would make the expected bytes
    // change from run to run.
    d.Added = 0;
    d.Modified = 0;
    d.FolderOid = 0x44332211;
    d.Flags = 0x6655;
    d.VersionTag = 0x77;
    d.ImageDate = 1.0; // 00 00 00 00 00 00 F0 3F
    // The name is FFFFFFFF, then its length in UTF-16 units, then the units with the low byte
    // first. Everything before the block takes 26 bytes and the block 66, which gives the 92
    // below. Fields follow one another without alignment.
    const QByteArray expected = QByteArray::fromHex(
        "1000 07000000 1000 FFFFFFFF 05000000 6100 2e00 6a00 7000 6700"
        // FolderOid, Width .. Modified
        "11223344 00000000 00000000 00000000 00000000 00000000 00000000 00000000"
        // Flags at 32, BitsPerPixel, LegacyDate, VersionOriginal
        "5566 00000000 00000000 00000000"
        // VersionTag at 46, ImageDate unaligned at 47, 11 reserved bytes at 55
        "77 000000000000F03F 0000000000000000000000");
    const QByteArray bytes = RecordBytes(file);
    EXPECT_EQ(bytes.size(), 92);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(CTQCatFile, ReadBackKeepsEveryField) {
    const CTQCatFile file = FullRecord();
    const CTQCatFile read = ReadBack<CTQCatFile>(RecordBytes(file));
    EXPECT_EQ(read.Oid(), file.Oid());
    const auto& a = file.Properties();
    const auto& b = read.Properties();
    // Single comparisons name the field that differs; the byte comparison at the end also covers
    // whatever is not listed here.
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.FolderOid, a.FolderOid);
    EXPECT_EQ(b.Width, a.Width);
    EXPECT_EQ(b.Height, a.Height);
    EXPECT_EQ(b.FileSize, a.FileSize);
    EXPECT_EQ(b.FormatId, a.FormatId);
    EXPECT_EQ(b.CRC, a.CRC);
    EXPECT_EQ(b.Added, a.Added);
    EXPECT_EQ(b.Modified, a.Modified);
    EXPECT_EQ(b.Flags, a.Flags);
    EXPECT_EQ(b.BitsPerPixel, a.BitsPerPixel);
    EXPECT_EQ(b.LegacyDate, a.LegacyDate);
    EXPECT_EQ(b.VersionOriginal, a.VersionOriginal);
    EXPECT_EQ(b.VersionTag, a.VersionTag);
    EXPECT_EQ(b.ImageDate, a.ImageDate);
    EXPECT_EQ(b.Reserved, a.Reserved);
    EXPECT_EQ(RecordBytes(read), RecordBytes(file));
}

TEST(CTQCatFile, ReadingFillsAMissingImageDateFromTheOlderDate) {
    CTQCatFile file(1, u"x"_qs, 2);
    file.Properties().LegacyDate = 1000000000; // 2001-09-09 01:46:40 UTC; tests run in UTC
    const CTQCatFile read = ReadBack<CTQCatFile>(RecordBytes(file));
    EXPECT_DOUBLE_EQ(read.Properties().ImageDate, double(COleDateTime(2001, 9, 9, 1, 46, 40)));
    // Filling the date in does not set the flag that marks an image date.
    EXPECT_EQ(read.Properties().Flags, 0);

    // LegacyDate is still set here, so this shows that an image date already present wins over it.
    file.Properties().ImageDate = 12.5;
    EXPECT_EQ(ReadBack<CTQCatFile>(RecordBytes(file)).Properties().ImageDate, 12.5);
}

// Without the flag Modified decides, even though an image date is there. With it ImageDate
// decides, and when that is 0, LegacyDate. Modified and LegacyDate count seconds since 1970 and
// the result counts days, so 86400 becomes one day after 1970-01-01.
TEST(CTQCatFile, EffectiveDateNeedsTheImageDateFlag) {
    CTQCatFile file;
    auto& d = file.Properties();
    d.Modified = 86400; // 1970-01-02
    d.ImageDate = 40000.5;
    EXPECT_DOUBLE_EQ(d.EffectiveDate(), double(COleDateTime(1970, 1, 2, 0, 0, 0)));
    d.Flags = CTQCatFile::eFlagHasImageDate;
    EXPECT_EQ(d.EffectiveDate(), 40000.5);
    d.ImageDate = 0;
    d.LegacyDate = 1000000000;
    EXPECT_DOUBLE_EQ(d.EffectiveDate(), double(COleDateTime(2001, 9, 9, 1, 46, 40)));
}

// Equality takes the name without case and the folder, and ignores the oid: oids 1 and 2 are equal
// in folder 5, while folder 6 differs.
TEST(CTQCatFile, NamesCompareWithoutCase) {
    const CTQCatFile a(1, u"Photo.JPG"_qs, 5);
    EXPECT_TRUE(a == CTQCatFile(2, u"photo.jpg"_qs, 5));
    EXPECT_FALSE(a == CTQCatFile(1, u"photo.jpg"_qs, 6));
    EXPECT_TRUE(a == u"PHOTO.jpg"_qs);
    EXPECT_FALSE(a == u"photo.jpeg"_qs);
    // The underscore, 0x5F, lies between 'A' (0x41) and 'a' (0x61). It sorts before "AA" only if
    // letters are folded to lower case.
    EXPECT_TRUE(CTQCatFile(1, u"a_"_qs, 0) < CTQCatFile(1, u"AA"_qs, 0));
    // Equal names are not less than one another, although oid 1 is below 9.
    EXPECT_FALSE(a < CTQCatFile(9, u"PHOTO.jpg"_qs, 0));
}

TEST(CTQCatFile, ConstructorsAndAssignment) {
    const CTQCatFile byName(u"n.jpg"_qs, 3, 4);
    const CTQCatFile byUnits(u"n.jpg", 3, 4);
    for (const CTQCatFile* f : {&byName, &byUnits}) {
        EXPECT_EQ(f->Oid(), 3u);
        EXPECT_EQ(f->Properties().Name, u"n.jpg"_qs);
        EXPECT_EQ(f->Properties().FolderOid, 4u);
        EXPECT_NE(f->Properties().Added, 0);
        // Both times come from one stamp; two readings of the clock could differ by a second.
        EXPECT_EQ(f->Properties().Added, f->Properties().Modified);
    }
    CTQCatFile copy;
    copy = FullRecord();
    EXPECT_EQ(RecordBytes(copy), RecordBytes(FullRecord()));
}

TEST(CTQCatFile, ReadsANameInTheOlderNarrowForm) {
    // Here the length 5 stands where the wide form has FFFFFFFF, and one byte a character follows.
    // That field is how a reader tells the two forms apart.
    QByteArray bytes = QByteArray::fromHex("1000 09000000 1000 05000000") + "b.tif";
    bytes += QByteArray(CTQCatFile::kBlockSize, '\0');
    const CTQCatFile read = ReadBack<CTQCatFile>(bytes);
    EXPECT_EQ(read.Oid(), 9u);
    EXPECT_EQ(read.Properties().Name, u"b.tif"_qs);
}

TEST(CTQCatFile, DamagedRecordsEndWithAResultCode) {
    ExpectReaderSurvivesDamage({RecordBytes(FullRecord()), RecordBytes(CTQCatFile())},
                               [](CTQFile& f) {
                                   // A new record for each call, so nothing read earlier can hide
                                   // what a damaged input leaves unset.
                                   CTQCatFile record;
                                   f >> record;
                               });
}

} // namespace
