/*
 * Checks the codes the accessor gives for catalog folders and files that may be out of reach. A
 * folder query compares the recorded label and serial with the volume now covering the path, then
 * looks for the folder on disk, and keeps the answer for a minute of the test's own clock. Queries
 * by file oid follow the file's folder, queries by address look for catalog folders with that
 * path, and the list checks drop the files that fail. Tests change the volumes with Install, which
 * does not inform the accessor, so an old answer stays until its time is up, the cache is cleared
 * or a device change is reported.
 */
#include "AccessorFixture.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

using FolderOnlineTest = AccessorTest;

// Each case: a folder as recorded, whether it is on disk and writeable, and what the two
// folder tests answer, computed fresh in either order and then from the cache.
TEST_F(FolderOnlineTest, CodesOfRecordedFolders) {
    // Label and serial must both match, the label without regard to case. A matching volume
    // without the folder gives NotFound, and a volume that cannot be read gives Offline. The
    // missing write bit matters to the mutable test alone.
    const struct {
        const char16_t* path;
        const char16_t* label;
        const char16_t* serial;
        bool exists;
        bool writeable;
        const char16_t* unreadable;
        uint32_t online;
        uint32_t mutableCode;
    } cases[] = {
        {u"card/DCIM", u"CARD", CardSerial, true, true, u"", TQErr::Ok, TQErr::Ok},
        {u"card/Case", u"card", CardSerial, true, true, u"", TQErr::Ok, TQErr::Ok},
        {u"card/Label", u"OTHER", CardSerial, true, true, u"", WrongMedia, WrongMedia},
        {u"card/Serial", u"CARD", u"1", true, true, u"", WrongMedia, WrongMedia},
        {u"fixed/Label", u"ANOTHER", u"1", true, true, u"", WrongMedia, WrongMedia},
        {u"card/Gone", u"CARD", CardSerial, false, true, u"", NotFound, NotFound},
        {u"nas/Pulled", u"", u"1", true, true, u"nas", Offline, Offline},
        {u"card/Locked", u"CARD", CardSerial, true, false, u"", TQErr::Ok, ReadOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        Install(QString::fromUtf16(c.unreadable));
        const QString path = Path(c.path);
        const uint32_t oid = AddFolder(path, QString::fromUtf16(c.label),
                                       QString::fromUtf16(c.serial), c.exists);
        // The mode can be changed only now, as AddFolder has just made the folder.
        if (!c.writeable)
            Chmod(path, 0555);
        // Clearing before each of the next two queries makes both compute their answer from the
        // disk.
        Fsa().ClearCache();
        EXPECT_EQ(Fsa().IsFolderMutable(oid), c.mutableCode);
        Fsa().ClearCache();
        EXPECT_EQ(Fsa().IsFolderOnline(oid), c.online);
        // This query finds what the online query has just stored. For card/Locked it must still
        // say ReadOnly, although the stored online answer is Ok.
        EXPECT_EQ(Fsa().IsFolderMutable(oid), c.mutableCode);
    }
}

// Read-only folders: on a drive whose medium may be locked they are on line but not
// mutable; on a fixed drive the missing write bit leaves them mutable.
TEST_F(FolderOnlineTest, ReadOnlyFoldersByDriveType) {
    Install({});
    SVolumeInfo fixed;
    // The disk's id is no short FAT serial and the share has no id at all, so the numbers to
    // record are taken from GetVolumeInfo instead of being written out.
    ASSERT_TRUE(GetVolumeInfo(Path(u"fixed"), fixed));
    const QString fixedSerial = QString::number(fixed.serialNumber);
    SVolumeInfo nas;
    ASSERT_TRUE(GetVolumeInfo(Path(u"nas"), nas));
    const struct {
        const char16_t* path;
        QString label;
        QString serial;
        uint32_t mutableCode;
    } cases[] = {
        {u"card/RO", u"CARD"_qs, QString::fromUtf16(CardSerial), ReadOnly},
        {u"nas/RO", u""_qs, QString::number(nas.serialNumber), ReadOnly},
        {u"fixed/RO", u"DATA"_qs, fixedSerial, TQErr::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        const uint32_t oid = AddFolder(Path(c.path), c.label, c.serial);
        Chmod(Path(c.path), 0555);
        // Asking on line first lets the mutable test run on the cached entry, and after the clear
        // it runs afresh. Both ways must agree.
        EXPECT_EQ(Fsa().IsFolderOnline(oid), TQErr::Ok);
        EXPECT_EQ(Fsa().IsFolderMutable(oid), c.mutableCode);
        Fsa().ClearCache();
        EXPECT_EQ(Fsa().IsFolderMutable(oid), c.mutableCode);
    }
}

TEST_F(FolderOnlineTest, WrongMediaAndMissingFoldersAreLogged) {
    const uint32_t wrong = AddFolder(Path(u"card/A"), u"OTHER"_qs, u"439041101"_qs);
    // The folder is recorded but not made on disk, and since its volume matches, the query gets as
    // far as looking for it.
    const uint32_t gone = AddFolder(Path(u"card/B"), u"CARD"_qs, u"439041101"_qs, false);
    EXPECT_EQ(Fsa().IsFolderOnline(wrong), WrongMedia);
    EXPECT_EQ(Fsa().IsFolderOnline(gone), NotFound);
    // The log is read after both queries, since LogText returns only what has been written so far.
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"Wrong Media: CARD.439041101, expected OTHER.439041101"_qs));
    EXPECT_TRUE(log.contains(u"  Directory does not exist"_qs));
}

// A second query within 60 seconds answers from the cache even after the card was
// pulled, unless the cache was cleared or a device change came between.
TEST_F(FolderOnlineTest, AnswersStayFreshForSixtySeconds) {
    const uint32_t oid = AddFolder(Path(u"card/DCIM"), u"CARD"_qs, u"439041101"_qs);
    // Leaving the card out puts its path under the volume at "/", whose label is another. The
    // answer after a pull is therefore WrongMedia and not Offline.
    const auto pull = [&] { Install({}, false); };
    const auto insert = [&] { Install({}, true); };

    EXPECT_EQ(Fsa().IsFolderOnline(oid), TQErr::Ok);
    pull();
    // At an age of 59999 ms the answer still counts, and one more millisecond makes it 60000 and
    // stale. The queries in between do not prolong its life, or the last one would still say Ok.
    m_now += 59999ms;
    EXPECT_EQ(Fsa().IsFolderOnline(oid), TQErr::Ok);
    EXPECT_EQ(Fsa().IsFolderMutable(oid), TQErr::Ok);
    m_now += 1ms;
    EXPECT_EQ(Fsa().IsFolderOnline(oid), WrongMedia);

    // The clock stands still from here on, so a changed answer can come only from the clear or the
    // device change.
    insert();
    Fsa().ClearCache();
    EXPECT_EQ(Fsa().IsFolderOnline(oid), TQErr::Ok);
    pull();
    Fsa().ClearCache();
    EXPECT_EQ(Fsa().IsFolderOnline(oid), WrongMedia);
    insert();
    Fsa().OnDeviceChangeEvent();
    EXPECT_EQ(Fsa().IsFolderOnline(oid), TQErr::Ok);
}

// A folder record rewritten with another volume is asked again at once: its files do not
// show off line for the rest of the minute.
TEST_F(FolderOnlineTest, ARewrittenFolderRecordIsNotAnsweredFromTheCache) {
    const uint32_t oid = AddFolder(Path(u"card/DCIM"), u"OTHER"_qs, u"439041101"_qs);
    EXPECT_EQ(Fsa().IsFolderOnline(oid), WrongMedia);
    CTQFolder folder;
    ASSERT_EQ(Core().GetFolder(oid, folder), TQErr::Ok);
    folder.MediaID() = u"CARD"_qs;
    // Disk, volumes and clock stay as they were, so the Ok below shows that storing the record
    // dropped the cached WrongMedia.
    ASSERT_EQ(m_engine.SetFolder(folder), TQErr::Ok);
    EXPECT_EQ(Fsa().IsFolderOnline(oid), TQErr::Ok);
    EXPECT_EQ(Fsa().IsFolderMutable(oid), TQErr::Ok);
}

TEST_F(FolderOnlineTest, MutableOfAFolderCachedOffLineGivesTheOffLineCode) {
    const uint32_t oid = AddFolder(Path(u"nas/Share"), u""_qs, u"1"_qs);
    Install(u"nas"_qs);
    EXPECT_EQ(Fsa().IsFolderOnline(oid), Offline);
    // The share can be read again, but the mutable test takes over the stored off-line answer
    // without asking the volume.
    Install({});
    EXPECT_EQ(Fsa().IsFolderMutable(oid), Offline);
}

TEST_F(FolderOnlineTest, FoldersOfOtherProtocolsAndStoredWindowsPaths) {
    CTQFolder ftp(CTQURI(u"ftp://host/photos/"_qs, true), 0, 0);
    ASSERT_EQ(Core().AddFolder(ftp), TQErr::Ok);
    CTQFolder windows(CTQURI(u"C:\\Photos\\"_qs, true), 0, 0);
    ASSERT_EQ(Core().AddFolder(windows), TQErr::Ok);
    EXPECT_EQ(Fsa().IsFolderOnline(ftp.Oid()), NotAFile);
    EXPECT_EQ(Fsa().IsFolderMutable(ftp.Oid()), NotAFile);
    // A Windows path counts as a file address whose volume is not here, hence Offline, while an
    // ftp address is no file address at all.
    EXPECT_EQ(Fsa().IsFolderOnline(windows.Oid()), Offline);
    EXPECT_EQ(Fsa().IsFolderMutable(windows.Oid()), Offline);
    // No folder has this oid. The exact code is left open, it just must not be Ok.
    EXPECT_NE(Fsa().IsFolderOnline(99999), TQErr::Ok);
    EXPECT_TRUE(LogText().contains(u"IsFolderOnline: ftp://host/photos/"_qs));
}

using FileOnlineTest = AccessorTest;

TEST_F(FileOnlineTest, ByAddressAgainstTheCatalogsFolders) {
    AddFolder(Path(u"card/Known"), u"CARD"_qs, u"439041101"_qs);
    AddFolder(Path(u"card/Elsewhere"), u"OTHER"_qs, u"1"_qs);
    // Two catalog folders share this path with different volumes. One that matches the inserted
    // card is enough for Ok, even though the other was recorded first.
    AddFolder(Path(u"card/Twice"), u"OTHER"_qs, u"1"_qs);
    AddFolder(Path(u"card/Twice"), u"card"_qs, u"439041101"_qs, false);
    // Unknown and Any get no catalog record, so there is no volume to compare and only the file's
    // presence decides.
    ASSERT_TRUE(QDir().mkpath(Path(u"card/Unknown")));
    ASSERT_TRUE(QDir().mkpath(Path(u"fixed/Any")));
    for (const char16_t* file : {u"card/Known/a.jpg", u"card/Elsewhere/a.jpg",
                                 u"card/Unknown/a.jpg", u"card/Twice/a.jpg", u"fixed/Any/a.jpg"})
        WriteFile(Path(file), "x");
    const struct {
        QString address;
        uint32_t code;
    } cases[] = {
        {Path(u"card/Known/a.jpg"), TQErr::Ok},
        {Path(u"card/Known/missing.jpg"), NotFound},
        {Path(u"card/Elsewhere/a.jpg"), WrongMedia},
        {Path(u"card/Twice/a.jpg"), TQErr::Ok},
        {Path(u"card/Unknown/a.jpg"), TQErr::Ok},
        {Path(u"card/Unknown/missing.jpg"), NotFound},
        {Path(u"fixed/Any/a.jpg"), TQErr::Ok},
        {Path(u"fixed/Any/missing.jpg"), NotFound},
        {u"ftp://host/a.jpg"_qs, NotAFile},
        {u"http://host/a.jpg"_qs, NotAFile},
        {u"C:\\Photos\\a.jpg"_qs, Offline},
        {u"\\\\server\\share\\a.jpg"_qs, Offline},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fsa().IsFileOnline(CTQURI(c.address, false)), c.code)
            << c.address.toStdString();
    Install(u"card"_qs);
    // The loop got Ok for this address and the clock has not moved, so a query by address must ask
    // the volume again.
    EXPECT_EQ(Fsa().IsFileOnline(CTQURI(Path(u"card/Known/a.jpg"), false)), Offline);
}

TEST_F(FileOnlineTest, ByOidFollowsItsFolder) {
    const uint32_t card = AddFolder(Path(u"card/A"), u"CARD"_qs, u"439041101"_qs);
    const uint32_t nas = AddFolder(Path(u"nas/B"), u""_qs, u"1"_qs);
    const uint32_t there = AddFile(card, u"a.jpg"_qs);
    const uint32_t gone = AddFile(card, u"b.jpg"_qs, false);
    const uint32_t pulled = AddFile(nas, u"c.jpg"_qs);
    // The share fails only after its file was written, so c.jpg is on disk and Offline comes from
    // the volume. In contrast b.jpg is missing on a readable card and gives NotFound.
    Install(u"nas"_qs);
    EXPECT_EQ(Fsa().IsFileOnline(there), TQErr::Ok);
    EXPECT_EQ(Fsa().IsFileOnline(gone), NotFound);
    EXPECT_EQ(Fsa().IsFileOnline(pulled), Offline);
    EXPECT_NE(Fsa().IsFileOnline(uint32_t(99999)), TQErr::Ok);
    EXPECT_TRUE(LogText().contains(u"IsFileOnline: no folder for file 99999"_qs));
}

using CheckOnlineTest = AccessorTest;

TEST_F(CheckOnlineTest, DropsOnlyFilesOfUnreachableFoldersKeepingTheOrder) {
    const uint32_t a = AddFolder(Path(u"card/A"), u"CARD"_qs, u"439041101"_qs);
    const uint32_t b = AddFolder(Path(u"nas/B"), u""_qs, u"1"_qs);
    const uint32_t c = AddFolder(Path(u"card/C"), u"CARD"_qs, u"439041101"_qs);
    const uint32_t locked = AddFolder(Path(u"card/L"), u"CARD"_qs, u"439041101"_qs);
    const uint32_t a1 = AddFile(a, u"1.jpg"_qs), b1 = AddFile(b, u"1.jpg"_qs);
    const uint32_t c1 = AddFile(c, u"1.jpg"_qs), a2 = AddFile(a, u"2.jpg"_qs);
    const uint32_t b2 = AddFile(b, u"2.jpg"_qs), l1 = AddFile(locked, u"1.jpg"_qs);
    // The write bit goes last, because AddFile had to write 1.jpg into the folder before.
    Chmod(Path(u"card/L"), 0555);
    Install(u"nas"_qs);

    // Marks a case that accepts any code but Ok. This works only while no code expected in the
    // table, Ok included, has the value 0.
    constexpr uint32_t AnyFailure = 0;
    // As long as one file passes, the code is Ok and the others are dropped: the first case loses
    // b1 and b2, and the mutable test also loses l1. If none passes, the list stays whole and the
    // code tells why. An unknown oid fails the call with the list untouched, so even b1 on the
    // unreadable share remains.
    const struct {
        std::vector<uint32_t> files;
        bool mutableTest;
        uint32_t code;
        std::vector<uint32_t> kept;
    } cases[] = {
        {{c1, b1, a1, a2, b2, l1}, false, TQErr::Ok, {c1, a1, a2, l1}},
        {{c1, b1, a1, a2, b2, l1}, true, TQErr::Ok, {c1, a1, a2}},
        {{a2, c1}, false, TQErr::Ok, {a2, c1}},
        {{b1}, false, Offline, {b1}},
        {{l1}, true, ReadOnly, {l1}},
        {{}, false, TQErr::Ok, {}},
        {{a1, 99999, b1}, false, AnyFailure, {a1, 99999, b1}},
    };
    for (const auto& t : cases) {
        // The checks edit the vector they are given, so they get a copy of the constant case.
        std::vector<uint32_t> files = t.files;
        const uint32_t code = t.mutableTest ? Fsa().CheckMutable(files) : Fsa().CheckOnline(files);
        if (t.code == AnyFailure)
            EXPECT_NE(code, TQErr::Ok);
        else
            EXPECT_EQ(code, t.code);
        EXPECT_EQ(files, t.kept);
    }
}

} // namespace
