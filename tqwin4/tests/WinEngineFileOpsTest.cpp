/*
 * Runs the document engine's file operations on a small catalog and checks the result code, what
 * the catalog holds afterwards and which change notices reach the target, often in their exact
 * order. Taken() hands over the notices gathered since its last call, so tests call it once after
 * their preparation to drop those, and again after the step under test. Records are read back
 * through the engine, bookmarks also through a second engine on the same file.
 */
#include "FakeVolumeProvider.h"
#include "TQBitmap.h"
#include "TQCatFileTransform.h"
#include "TQSQLite.h"
#include "TQXMPDB.h"
#include "WinEngineFixture.h"

#include <QFile>
#include <tuple>
#include <utime.h>

namespace {

using E = CTQWinEngine;

// An open database with "/photos/" holding a.jpg and b.jpg and an empty "/other/".
class WinEngineFileOpsTest : public WinEngineFolderTest {
protected:
    void SetUp() override {
        WinEngineFolderTest::SetUp();
        m_a = AddFile(u"a.jpg"_qs);
        m_b = AddFile(u"b.jpg"_qs);
        CTQFolder other(CTQURI(u"/other/"_qs, true), 0, 0);
        ASSERT_EQ(Core().AddFolder(other), TQErr::Ok);
        m_other = other.Oid();
        // Drops the notices of the preparation, so that the first Taken() of a test holds only its
        // own.
        Taken();
    }
    uint32_t AddInOther(const QString& name) {
        CTQCatFile file(0, name, m_other);
        return AddCatalogFile(Core(), file);
    }
    // Any result but Ok counts as no XMP, a failed read included.
    bool HasXMP(uint32_t id) {
        SXMPRecord record(id);
        return m_engine.GetXMP(&record, false) == TQErr::Ok;
    }
    // The record carries nothing but its id, as the tests only ask whether one exists.
    void SetXMP(uint32_t id) {
        SXMPRecord record(id);
        ASSERT_EQ(m_engine.SetXMP(&record, false), TQErr::Ok);
    }
    // Holds the connection's transaction so that the engine's own cannot begin.
    void BlockTransactions() { ASSERT_EQ(m_engine.DB()->Execute(u"BEGIN"_qs), 0); }
    // Needed before the engine can begin a transaction again. The rollback also discards whatever
    // was written on this connection since the BEGIN.
    void UnblockTransactions() { ASSERT_EQ(m_engine.DB()->Execute(u"ROLLBACK"_qs), 0); }

    uint32_t m_a = 0, m_b = 0, m_other = 0;
};

TEST_F(WinEngineFileOpsTest, AddedFileTellsTheFolderThumbnailOnlyWhenItChanged) {
    CTQBitmap bitmap;
    ASSERT_EQ(bitmap.Create(32, 32), TQErr::Ok);
    for (const char16_t* name : {u"first.jpg", u"second.jpg"}) {
        CTQCatFile file(0, QString::fromUtf16(name), m_other);
        ASSERT_EQ(m_engine.AddFile(file, bitmap, 0), TQErr::Ok);
        // The folder starts empty, so the first file becomes its thumbnail, and that notice comes
        // ahead of the one for the file itself. The second file leaves the thumbnail as it is.
        Changes expected;
        if (name == std::u16string_view(u"first.jpg"))
            expected.emplace_back(E::CBFolderThumbChanged, m_other, 0);
        expected.emplace_back(E::CBFileAdded, file.Oid(), 0);
        expected.emplace_back(E::CBPersSelChanged, 0, 0);
        EXPECT_EQ(Taken(), expected);
    }
}

TEST_F(WinEngineFileOpsTest, MoveOntoANameTellsTheReplacedFileAndDropsItsXMP) {
    const uint32_t replaced = AddInOther(u"a.jpg"_qs);
    SetXMP(replaced);
    Taken();
    ASSERT_EQ(m_engine.MoveFileW(m_a, m_other, u"a.jpg"_qs, true), TQErr::Ok);
    const Changes changes = Taken();
    ASSERT_FALSE(changes.empty());
    // One notice names both files, the moved one first and the one it replaced second.
    EXPECT_EQ(changes.front(), SChange(E::CBFileMoved, m_a, replaced));
    EXPECT_FALSE(HasXMP(replaced));
    // The source folder's thumbnail was the moved file.
    EXPECT_NE(std::find(changes.begin(), changes.end(),
                        SChange(E::CBFolderThumbChanged, m_folder, 0)),
              changes.end());
    EXPECT_EQ(m_engine.MoveFileW(99999, m_other, u"x.jpg"_qs, true), TQErr::NotFound);
}

TEST_F(WinEngineFileOpsTest, CopyOntoANameRemovesTheReplacedFileThenAddsTheCopy) {
    const uint32_t replaced = AddInOther(u"b.jpg"_qs);
    SetXMP(replaced);
    Taken();
    uint32_t copy = 0;
    ASSERT_EQ(m_engine.CopyFileW(m_b, m_other, copy, u"b.jpg"_qs, true), TQErr::Ok);
    const Changes changes = Taken();
    // The three elements read below must exist, so a shorter list ends the test here. Further
    // notices may follow them.
    ASSERT_GE(changes.size(), 3u);
    // Unlike a move, which names the replaced file in its own notice, a copy sends the same pair
    // as RemoveFile for it before the new id is told.
    EXPECT_EQ(changes[0], SChange(E::CBFileRemoving, replaced, 0));
    EXPECT_EQ(changes[1], SChange(E::CBFileRemoved, replaced, 0));
    EXPECT_EQ(changes[2], SChange(E::CBFileAdded, copy, 0));
    EXPECT_FALSE(HasXMP(replaced));
}

TEST_F(WinEngineFileOpsTest, RenameTellsThePreviousName) {
    ASSERT_EQ(m_engine.RenameFile(m_b, u"c.jpg"_qs), TQErr::Ok);
    // Read from the target itself because the previous name travels in the record's text, which
    // the three numbers of an SChange do not carry.
    const auto received = m_target.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().record.Value1, E::CBFileRenamed);
    EXPECT_EQ(received.back().record.Text, u"b.jpg");
    EXPECT_EQ(m_engine.RenameFile(99999, u"d.jpg"_qs), TQErr::NotFound);
}

TEST_F(WinEngineFileOpsTest, RemoveFileNeedsItsTransaction) {
    SetXMP(m_a);
    Taken();
    // SQLite refuses a BEGIN inside an open transaction, so the engine's own fails on this
    // connection.
    BlockTransactions();
    EXPECT_EQ(m_engine.RemoveFile(m_a), TQErr::Unknown);
    UnblockTransactions();
    // Not even CBFileRemoving may be sent for a removal that did not start, or windows would let
    // go of a file that is still there.
    EXPECT_EQ(Taken(), Changes{});
    CTQCatFile still;
    ASSERT_EQ(m_engine.GetFile(m_a, still), TQErr::Ok);

    // a.jpg is the folder's thumbnail: removing it names the next one.
    ASSERT_EQ(m_engine.RemoveFile(m_a), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{E::CBFileRemoving, m_a, 0},
                                {E::CBFileRemoved, m_a, 0},
                                {E::CBFolderThumbChanged, m_folder, 0}}));
    EXPECT_FALSE(HasXMP(m_a));
    EXPECT_EQ(m_engine.RemoveFile(m_a), TQErr::NotFound);
    EXPECT_EQ(Taken(), Changes{});
}

// Each set stored is the one a reader of the file finds, whether it grew, shrank or was
// emptied. A set the file already holds is not written again (its row keeps the stamp
// the test gave it), while one the engine holds only in memory (a removed file's
// bookmark dropped without a store) is written. Every call tells the windows.
TEST_F(WinEngineFileOpsTest, BookmarkSetsReachTheFileAndAnUnchangedOneIsNotWrittenAgain) {
    const auto set = [](std::vector<uint32_t> oids) { return CBitVector(oids); };
    // A second engine reads the file itself, so the result does not depend on what m_engine holds
    // in memory.
    const auto stored = [this] {
        CTQWinEngine reader;
        EXPECT_EQ(reader.Open(Info(true)), TQErr::Ok);
        std::vector<uint32_t> oids;
        reader.Bookmarks().Convert(oids);
        return oids;
    };
    // Tells whether row 105 was written since its ts was last set to 0, as a write by the engine
    // leaves another value there.
    const auto stamped = [this] {
        CTQSQLite::CStatement read(m_engine.DB());
        EXPECT_EQ(read.Prepare(u"SELECT ts FROM b4tset WHERE oid=105"_qs), 0);
        return read.Execute() == 100 && read.GetDouble(0) != 0.0;
    };
    // No file was added under this id, yet it is stored like the others. It stretches the bit
    // vector past 70000 positions, which the step after next gives up again.
    const uint32_t far = 70000;
    // The order counts, as each set is compared with the one before: "same again" is not written
    // only because "grown" has just stored the same three ids.
    struct {
        const char* name;
        CBitVector set;
        bool written;
    } const steps[] = {
        {"first", set({m_a}), true},          {"grown", set({m_a, m_b, far}), true},
        {"same again", set({m_a, m_b, far}), false}, {"shrunk", set({m_b}), true},
        {"emptied", CBitVector(), true},      {"empty again", CBitVector(), false},
        {"all again", set({m_a, m_b}), true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Done anew for each step, otherwise the stamp of an earlier write would pass for one of
        // this step.
        ASSERT_EQ(m_engine.DB()->Execute(u"UPDATE b4tset SET ts=0 WHERE oid=105"_qs), 0);
        Taken();
        ASSERT_EQ(m_engine.SetBookmarks(step.set), TQErr::Ok);
        EXPECT_EQ(stamped(), step.written);
        std::vector<uint32_t> expected;
        step.set.Convert(expected);
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(Taken(), (Changes{{E::CBBookmarksChanged, 0, 0}}));
    }
    ASSERT_EQ(m_engine.RemoveFile(m_b), TQErr::Ok);
    ASSERT_EQ(stored(), (std::vector<uint32_t>{m_a, m_b}));
    // Equals the set in memory, which is {a}, while the file still holds {a, b}. A comparison with
    // memory alone would find no change and skip the write.
    const CBitVector kept = m_engine.Bookmarks();
    ASSERT_EQ(m_engine.SetBookmarks(kept), TQErr::Ok);
    EXPECT_EQ(stored(), std::vector<uint32_t>{m_a});
}

TEST_F(WinEngineFileOpsTest, ChangesAndTransformsAreTold) {
    CTQCatFile file;
    ASSERT_EQ(m_engine.GetFile(m_b, file), TQErr::Ok);
    // Stores exactly what was read, and the change is told although no property differs.
    ASSERT_EQ(m_engine.SetFile(file), TQErr::Ok);
    CTQCatFileTransform transform;
    ASSERT_EQ(m_engine.SetFileTransform(m_b, transform), TQErr::Ok);
    // Removing a transform sends the same notice as setting one, so a receiver has to read the
    // file's transform to tell which it was.
    ASSERT_EQ(m_engine.RemoveFileTransform(m_b), TQErr::Ok);
    EXPECT_EQ(Taken(), (Changes{{E::CBFileChanged, m_b, 0},
                                {E::CBFileTransformChanged, m_b, 0},
                                {E::CBFileTransformChanged, m_b, 0}}));
}

TEST_F(WinEngineFileOpsTest, FillFileDescribesAFileOutsideTheDatabase) {
    // The 77, the name and the 5 are marks that show whether the call touched the object.
    CTQCatFile file(77, u"kept.jpg"_qs, 5);
    // A path without a file also gives Ok and leaves the object as it was, so the result code does
    // not tell a caller whether anything was filled in.
    EXPECT_EQ(m_engine.FillFile(m_dir.Path(u"none.jpg"), file, nullptr), TQErr::Ok);
    EXPECT_EQ(file.Oid(), 77u);
    EXPECT_EQ(file.Properties().Name, u"kept.jpg");
    EXPECT_EQ(file.Properties().FolderOid, 5u);

    const QString path = m_dir.Path(u"outside.raw");
    // These nine digits are the customary check input for CRC-32, with the known result 0xCBF43926
    // expected below.
    WriteFile(path, "123456789");
    ::utimbuf times{1600000000, 1600000000};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    EXPECT_EQ(m_engine.FillFile(path, file, nullptr), TQErr::Ok);
    // The object still held 77 and 5 from above. Both must be cleared, or a reused object would
    // pass the outside file off as a record of the catalog.
    EXPECT_EQ(file.Oid(), 0u);
    EXPECT_EQ(file.Properties().FolderOid, 0u);
    EXPECT_EQ(file.Properties().Name, u"outside.raw");
    EXPECT_EQ(file.Properties().FileSize, 9u);
    EXPECT_EQ(file.Properties().CRC, 0xCBF43926u);
    EXPECT_EQ(file.Properties().Modified, 1600000000);
}

// With the reserve given up and still too little room, no row is added.
TEST_F(WinEngineFileOpsTest, PropertyRowsNeedTenMegabytesFree) {
    auto volumes = FakeVolumeProvider::DiskAndCard();
    // One byte below the need, the largest amount that still has to be refused.
    volumes[0].space.freeBytes = E::DiskSpaceNeed - 1;
    const auto guard = FakeVolumeProvider::Scoped(volumes);
    // Marks where the notices of this call begin. The loop below also passes when there are none.
    const size_t sent = m_target.Received().size();
    EXPECT_EQ(m_engine.AddImageProperties(m_a, {}), 10005u);
    // Only the guard's own warning of low space.
    for (size_t i = sent; i < m_target.Received().size(); ++i)
        EXPECT_EQ(m_target.Received()[i].record.Code, E::CBDiskSpaceLow);
}

} // namespace
