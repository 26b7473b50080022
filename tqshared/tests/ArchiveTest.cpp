/*
 * Checks the archive form of strings and folder listings against fixed bytes, by round trips and
 * with damaged input. Memory files carry the bytes: one archive stores into a file, and a second
 * one loads from a file filled with those bytes. Input that cannot be loaded has to end in code
 * 10203, whether a length runs past the data or the folders nest too deep.
 */
#include "Archive.h"
#include "FileInfo.h"
#include "Folder.h"

#include "../../tqlib4/tests/ByteMutations.h"
#include "../../tqlib4/tests/StreamTestUtil.h"

#include <gtest/gtest.h>

namespace {

QByteArray Stored(const QString& text) {
    CTQMemFile mem(false, 0, 0);
    CArchive archive(mem, CArchive::Store);
    archive << text;
    return StoredBytes(mem);
}

QString Loaded(const QByteArray& bytes) {
    CTQMemFile mem(false, 0, 0);
    LoadBytes(mem, bytes);
    CArchive archive(mem, CArchive::Load);
    QString text;
    archive >> text;
    return text;
}

TEST(Archive, StringLengthFormsAndRoundTrips) {
    // After the three marker bytes comes a length in UTF-16 units, not bytes: 03, then six bytes
    // of text.
    EXPECT_EQ(Stored(u"abc"_qs), QByteArray::fromHex("fffeff03610062006300"));
    EXPECT_EQ(Stored(QString()), QByteArray::fromHex("fffeff00"));
    const QString n300(300, u'x');
    const QByteArray b300 = Stored(n300);
    // From 255 units on, the byte ff announces a 16-bit length, low byte first: 2c01 is 0x012c, or
    // 300.
    EXPECT_EQ(b300.left(6), QByteArray::fromHex("fffeffff2c01"));
    EXPECT_EQ(b300.size(), 6 + 600);
    const QString n70000(70000, u'y');
    const QByteArray b70000 = Stored(n70000);
    // A further ffff announces a 32-bit length: 70110100 is 0x00011170, or 70000.
    EXPECT_EQ(b70000.left(10), QByteArray::fromHex("fffeffffffff70110100"));
    for (const QString& text : {u"abc"_qs, QString(254, u'a'), QString(255, u'b'), n300,
                                QString(65533, u'c'), QString(65534, u'd'), n70000})
        EXPECT_EQ(Loaded(Stored(text)), text) << text.size();
}

TEST(Archive, ReadsEightBitStrings) {
    EXPECT_EQ(Loaded(QByteArray::fromHex("03616263")), u"abc"_qs);
    EXPECT_EQ(Loaded(QByteArray::fromHex("00")), QString());
    QByteArray long8 = QByteArray::fromHex("ff2c01") + QByteArray(300, 'z');
    EXPECT_EQ(Loaded(long8), QString(300, u'z'));
}

TEST(Archive, RefusesLengthsAboveTheBytesLeft) {
    // In turn: five units claimed with three bytes left, 300 characters with one byte left, a
    // length of 0x7fffffff with no text, an escape byte without its length, and no data.
    for (const char* hex : {"fffeff05610062", "ff2c0161", "fffeffffffffffffff7f", "ff", ""}) {
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, QByteArray::fromHex(hex));
        CArchive archive(mem, CArchive::Load);
        QString text;
        EXPECT_EQ(ThrownCode([&] { archive >> text; }), 10203u) << hex;
    }
}

CFolder SampleListing() {
    CFolder root(u"/photos"_qs);
    root.Flags() = 7;
    STQFindData data;
    data.Attributes = STQFindData::AttrNormal;
    data.SizeLow = 1234;
    data.SetFileName(u"a.jpg");
    root.Files().emplace_back(data);
    root.Files().back().Flags() = 3;
    CFolder sub(u"/photos/2005"_qs);
    sub.Name() = u"2005"_qs;
    data.SetFileName(u"b.tif");
    sub.Files().emplace_back(data);
    sub.SubFolders().emplace_back(u"/photos/2005/raw"_qs);
    root.SubFolders().push_back(sub);
    return root;
}

// Takes the folder by value because Serialize is not const; the caller's listing stays usable for
// comparison.
QByteArray StoredListing(CFolder folder) {
    CTQMemFile mem(false, 0, 0);
    CArchive archive(mem, CArchive::Store);
    folder.Serialize(archive);
    return StoredBytes(mem);
}

TEST(Archive, ListingRoundTrip) {
    const QByteArray bytes = StoredListing(SampleListing());
    CTQMemFile mem(false, 0, 0);
    LoadBytes(mem, bytes);
    CArchive archive(mem, CArchive::Load);
    CFolder loaded;
    loaded.Serialize(archive);
    // Storing the loaded tree again compares every stored field at once; the checks below pin
    // single values.
    EXPECT_EQ(StoredListing(loaded), bytes);
    ASSERT_EQ(loaded.SubFolders().size(), 1u);
    EXPECT_EQ(loaded.SubFolders()[0].Name(), u"2005"_qs);
    EXPECT_EQ(loaded.SubFolders()[0].SubFolders()[0].Path(), u"/photos/2005/raw"_qs);
    EXPECT_EQ(loaded.Files()[0].FileName(), u"a.jpg");
    EXPECT_EQ(loaded.Files()[0].Flags(), 3u);
    EXPECT_EQ(loaded.Flags(), 7u);
    // A file takes its 592-byte record and the flags.
    CTQMemFile one(false, 0, 0);
    CArchive out(one, CArchive::Store);
    CFileInfo(STQFindData{}).Serialize(out);
    EXPECT_EQ(one.GetFileSize(), 596);
}

// Damaged listings end in a result code: never a crash, a hang or a wild allocation.
TEST(Archive, DamagedListingsEndInACode) {
    const QByteArray valid = StoredListing(SampleListing());
    // The file count follows the two strings (4 + 2*7 each) and the flags.
    const qsizetype fileCount = 4 + 14 + 4 + 14 + 4;
    // The two offsets are the counts: files at byte 40, and sub-folders at 640, after the 4-byte
    // file count and one 596-byte file.
    for (const QByteArray& damaged : ByteMutations(valid, {fileCount, fileCount + 4 + 596})) {
        CTQMemFile mem(false, 0, 0);
        LoadBytes(mem, damaged);
        CArchive archive(mem, CArchive::Load);
        CFolder folder;
        // Damage inside a name or flag may still load, so no exception is required; one that comes
        // must carry this code.
        try {
            folder.Serialize(archive);
        } catch (const CTQException& e) {
            EXPECT_EQ(e.GetCode(), 10203u);
        }
    }
}

TEST(Archive, DeepNestingIsRefused) {
    // Each level: two empty 8-bit names, flags, no files, one sub-folder.
    const QByteArray level = QByteArray::fromHex("0000" "00000000" "00000000" "01000000");
    CTQMemFile mem(false, 0, 0);
    // A level takes 14 bytes, the least a folder can, so its count of one passes the length check.
    // The load stops at the depth limit of 4096, before it gets to the tail.
    LoadBytes(mem, level.repeated(5000) + QByteArray(12, '\0'));
    CArchive archive(mem, CArchive::Load);
    CFolder folder;
    EXPECT_EQ(ThrownCode([&] { folder.Serialize(archive); }), 10203u);
}

} // namespace
