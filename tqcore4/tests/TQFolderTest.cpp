/*
 * Holds the folder record to its byte layout, to a lossless write and read, and to the rules for
 * its OID lists, media serial, display name and sort order. FullFolder supplies a filled record,
 * RecordBytes turns a folder into bytes and ReadBack makes a folder of them again. Some tests cut
 * or patch those bytes at offsets counted by hand, so a change to the end of the record must be
 * carried over to them. Comparing bytes also covers the reserved fields, which have no accessor
 * here.
 */
#include "TQFolder.h"

#include "RecordStreams.h"

#include <gtest/gtest.h>

namespace {

// Builds the same folder for each call. With reservedBlock the record makes a detour through its
// bytes, where the optional block of 256 bytes is put in, and is read back from them.
CTQFolder FullFolder(bool reservedBlock) {
    CTQFolder folder(CTQURI(u"C:\\Photos"_qs, true), 12, 3);
    folder.MayBeOffline() = true;
    folder.MediaID() = u"VOLUME"_qs;
    folder.MediaSerial() = u"305419896"_qs;
    folder.Comment() = u"Holiday"_qs;
    folder.IsDBRelative() = true;
    folder.AddChild(20);
    folder.AddChild(21);
    folder.AddFile(30);
    folder.AddFile(31);
    // Set after the lists are filled, so that a time stamped by a change of the lists cannot
    // replace 777.
    folder.LastUpdate() = 777;
    folder.SetFriendlyName(u"Mine"_qs);
    folder.Flags() = 1;
    folder.LastActiveOid() = 31;
    folder.ThumbSize() = -160;
    // The reserved fields are only streamed; a test reaches them through a read.
    if (reservedBlock) {
        QByteArray bytes = RecordBytes(folder);
        // Behind the flag: ReservedText, ReservedValue, "Mine", Flags and the view state.
        const qsizetype flagAt = bytes.size() - (8 + 4 + (8 + 2 * 4) + 3 * 4) - 1;
        bytes[flagAt] = 1;
        QByteArray block(256, '\0');
        // Different marks at both ends show whether the whole block survives and not just its
        // length.
        block[0] = 'R';
        block[255] = 'Z';
        bytes.insert(flagAt + 1, block);
        return ReadBack<CTQFolder>(bytes);
    }
    return folder;
}

TEST(CTQFolder, DefaultFolderStreamsAsOneHundredBytes) {
    CTQFolder folder;
    folder.LastUpdate() = 0x01020304;
    folder.ParentFolder() = 0x11;
    folder.Thumbnail() = 0x22;
    folder.Children() = {0x33};
    folder.Files() = {0x44, 0x55};
    // The blanks only group the fields, as fromHex skips them. Numbers are stored low byte first,
    // so 0x01020304 appears as 04030201, and a text without characters takes the eight bytes
    // FFFFFFFF00000000.
    const QByteArray expected = QByteArray::fromHex(
        "1000 00000000 1000 04030201 00"
        "FFFFFFFF00000000 FFFFFFFF00000000 FFFFFFFF00000000 00"
        "00000000 00 FFFFFFFF00000000"
        // ParentFolder, Thumbnail, Children, Files
        "11000000 22000000 01000000 33000000 02000000 44000000 55000000"
        "00 FFFFFFFF00000000 00000000 FFFFFFFF00000000 00000000 00000000 00000000");
    EXPECT_EQ(RecordBytes(folder).toHex(' '), expected.toHex(' '));

    folder.Children().clear();
    folder.Files().clear();
    // The record above has 112 bytes; without its three OIDs of four bytes each 100 remain, as the
    // two list counts are still written.
    EXPECT_EQ(RecordBytes(folder).size(), 100);
    EXPECT_EQ(RecordBytes(FullFolder(true)).size() - RecordBytes(FullFolder(false)).size(), 256);
}

TEST(CTQFolder, ReadBackKeepsEveryField) {
    for (const bool reserved : {false, true}) {
        const CTQFolder folder = FullFolder(reserved);
        const CTQFolder read = ReadBack<CTQFolder>(RecordBytes(folder));
        EXPECT_EQ(read.Oid(), 12u);
        EXPECT_TRUE(read.MayBeOffline());
        EXPECT_EQ(read.MediaID(), u"VOLUME"_qs);
        EXPECT_EQ(read.MediaSerial(), u"305419896"_qs);
        EXPECT_EQ(read.Comment(), u"Holiday"_qs);
        EXPECT_TRUE(read.IsDBRelative());
        EXPECT_EQ(read.URI(), CTQURI(u"file://C:/Photos/"_qs, true));
        EXPECT_EQ(read.ParentFolder(), 3u);
        EXPECT_EQ(read.Children(), (std::vector<uint32_t>{20, 21}));
        EXPECT_EQ(read.Files(), (std::vector<uint32_t>{30, 31}));
        // FullFolder never sets the thumbnail: the first file added, 30, became it.
        EXPECT_EQ(read.Thumbnail(), 30u);
        EXPECT_EQ(read.LastUpdate(), 777);
        EXPECT_EQ(read.FriendlyName(), u"Mine"_qs);
        EXPECT_EQ(read.Flags(), 1u);
        EXPECT_EQ(read.LastActiveOid(), 31u);
        EXPECT_EQ(read.ThumbSize(), -160);
        EXPECT_EQ(RecordBytes(read), RecordBytes(folder));
    }
    const QByteArray withBlock = RecordBytes(FullFolder(true));
    EXPECT_TRUE(withBlock.contains(QByteArray("R") + QByteArray(254, '\0') + "Z"));
}

TEST(CTQFolder, OlderDataVersionsLeaveLaterFieldsAtDefaults) {
    // A version 3 record ends after ReservedValue; what follows belongs to someone else.
    QByteArray bytes = RecordBytes(FullFolder(false));
    bytes.chop((8 + 2 * 4) + 3 * 4); // FriendlyName "Mine", Flags, LastActiveOid, ThumbSize
    // Offset 6 is the low byte of the data version, which a current record writes as 10 00, so
    // this turns it into version 3.
    bytes[6] = 3;
    bytes += "next";
    // The target is filled beforehand, so the checks show that reading resets the absent fields
    // instead of leaving old values in place.
    CTQFolder read = FullFolder(false);
    CTQMemFile file;
    LoadBytes(file, bytes);
    file >> read;
    EXPECT_EQ(read.FriendlyName(), read.URI().LastName());
    EXPECT_EQ(read.Flags(), 0u);
    EXPECT_EQ(read.LastActiveOid(), 0u);
    EXPECT_EQ(read.ThumbSize(), 0);
    int64_t position = 0;
    file.GetFilePosition(position);
    // The reader has to stop in front of the four bytes "next", or whatever follows a record would
    // be read from the wrong place.
    EXPECT_EQ(position, bytes.size() - 4);

    // Version 5 has the friendly name and the flags but not the view state.
    bytes = RecordBytes(FullFolder(false));
    // Cuts LastActiveOid and ThumbSize, four bytes each.
    bytes.chop(8);
    bytes[6] = 5;
    read = ReadBack<CTQFolder>(bytes);
    EXPECT_EQ(read.FriendlyName(), u"Mine"_qs);
    EXPECT_EQ(read.Flags(), 1u);
    EXPECT_EQ(read.LastActiveOid(), 0u);
}

TEST(CTQFolder, FileAndChildListsHoldEachOidOnce) {
    CTQFolder folder;
    for (const uint32_t oid : {5u, 7u, 9u})
        folder.AddFile(oid);
    EXPECT_EQ(folder.Thumbnail(), 5u);
    folder.LastUpdate() = 1;
    // An OID already in the list is no change, so LastUpdate keeps its 1; removing an absent one
    // below behaves the same.
    folder.AddFile(7);
    EXPECT_EQ(folder.LastUpdate(), 1);
    EXPECT_EQ(folder.Files(), (std::vector<uint32_t>{5, 7, 9}));
    // Removing the thumbnail's file passes the role to the first file left, here 7. Removing
    // another file leaves it alone, and an empty list gives 0.
    folder.RemoveFile(5);
    EXPECT_EQ(folder.Files(), (std::vector<uint32_t>{7, 9}));
    EXPECT_EQ(folder.Thumbnail(), 7u);
    EXPECT_GT(folder.LastUpdate(), 1);
    folder.RemoveFile(9);
    EXPECT_EQ(folder.Thumbnail(), 7u);
    folder.RemoveFile(7);
    EXPECT_EQ(folder.Thumbnail(), 0u);
    folder.LastUpdate() = 1;
    folder.RemoveFile(7);
    EXPECT_EQ(folder.LastUpdate(), 1);

    folder.AddChild(3);
    folder.AddChild(4);
    folder.AddChild(3);
    folder.LastUpdate() = 1;
    folder.RemoveChild(8);
    EXPECT_EQ(folder.LastUpdate(), 1);
    folder.RemoveChild(3);
    EXPECT_EQ(folder.Children(), (std::vector<uint32_t>{4}));
    EXPECT_GT(folder.LastUpdate(), 1);
}

TEST(CTQFolder, MediaSerialReadsAsThirtyTwoBitNumber) {
    // The text is read like a C number: 0x means hexadecimal, a leading 0 octal, and reading stops
    // at the first character that does not fit. 305419896 is 0x12345678, 017 is 15 or F, and 09
    // stops before the 9 and gives 0. Values above 32 bits stay at FFFF-FFFF, while -1 wraps to
    // it. The halves carry no leading zeros.
    const struct {
        const char16_t* serial;
        const char16_t* shown;
    } cases[] = {
        {u"305419896", u"1234-5678"}, {u"", u"0-0"},           {u"4294967295", u"FFFF-FFFF"},
        {u"4294967296", u"FFFF-FFFF"}, {u"99999999999999999999", u"FFFF-FFFF"},
        {u"0x1234abcd", u"1234-ABCD"}, {u"0X5", u"0-5"},        {u"0x", u"0-0"},
        {u"017", u"0-F"},              {u"09", u"0-0"},         {u" \t42abc", u"0-2A"},
        {u"-1", u"FFFF-FFFF"},         {u"+65536", u"1-0"},     {u"x12", u"0-0"},
    };
    for (const auto& c : cases) {
        CTQFolder folder;
        folder.MediaSerial() = QString::fromUtf16(c.serial);
        EXPECT_EQ(folder.MediaSerialWindows(), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.serial).toStdString();
    }
}

TEST(CTQFolder, FriendlyNameFallsBackToTheLastName) {
    CTQFolder photos(CTQURI(u"C:\\Data\\Photos"_qs, true), 1, 0);
    EXPECT_EQ(photos.FriendlyName(), u"Photos"_qs);
    // A root has no last name to fall back on, so its path is shown.
    EXPECT_EQ(CTQFolder(CTQURI(u"C:\\"_qs, true), 1, 0).FriendlyName(), u"C:/"_qs);
    EXPECT_EQ(CTQFolder(CTQURI(u"/"_qs, true), 1, 0).FriendlyName(), u"/"_qs);
    photos.SetFriendlyName(u"Best"_qs);
    EXPECT_EQ(photos.FriendlyName(), u"Best"_qs);
}

TEST(CTQFolder, FolderAddressesSortFirst) {
    const CTQFolder a(CTQURI(u"/b"_qs, true), 1, 0);
    const CTQFolder b(CTQURI(u"/a"_qs, false), 2, 0);
    const CTQFolder c(CTQURI(u"C:\\A"_qs, true), 3, 0);
    const CTQFolder d(CTQURI(u"c:\\b"_qs, true), 4, 0);
    // Being a folder outranks the text: /b comes before /a because /a is a file address.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(c < d);
    // Letter case does not count for drive paths; by character codes C:\A would sort first.
    EXPECT_FALSE(c < CTQFolder(CTQURI(u"c:\\a"_qs, true), 5, 0));
}

TEST(CTQFolder, AssignmentCopiesEveryField) {
    CTQFolder copy;
    copy = FullFolder(true);
    EXPECT_EQ(RecordBytes(copy), RecordBytes(FullFolder(true)));
}

TEST(CTQFolder, DamagedRecordsEndWithAResultCode) {
    // Both forms are damaged, so the reserved block and its flag are hit too.
    ExpectReaderSurvivesDamage({RecordBytes(FullFolder(true)), RecordBytes(FullFolder(false))},
                               [](CTQFile& f) {
                                   CTQFolder folder;
                                   f >> folder;
                               });
}

} // namespace
