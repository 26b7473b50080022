/*
 * Runs the engine's calls on files, folders, thumbnails, similarity records, version links and
 * sort orders against a real SQLite database. Most tests compare the result code with what is left
 * in the catalog in memory or in the tables, because a call can go right in one and wrong in the
 * other. Files come in either through the catalog alone, without a thumbnail, or through the
 * engine, which also writes thumbnail and similarity rows. Damage and failures are made with
 * direct SQL, triggers, open transactions and killed runs, and the tests then check that a change
 * was made whole or not at all.
 */
#include "CatalogFixture.h"
#include "EngineFileSupport.h"

#include "OleDateTime.h"
#include "SQLiteTransaction.h"
#include "TQBitmap.h"
#include "TQBlobStore.h"
#include "TQCoreResultCodes.h"
#include "TQThumb.h"
#include "TQXMPDB.h"

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class EngineFilesTest : public CatalogFixture {
protected:
    // Adds a file through the engine's thumbnail form; its OID.
    uint32_t EngineAdd(uint32_t folder, const QString& name, uint32_t width = 160, uint32_t height = 120) {
        // The OID starts as 0 and AddFile writes the real one into the record, so it can be read
        // only after the call. Shape(7) is what later shows up as 7 in the first cell of a
        // similarity record that is read back.
        CTQCatFile file(0, name, folder);
        CTQThumb thumb = Thumb(width, height);
        EXPECT_EQ(m_engine.AddFile(file, thumb, Shape(7)), TQErr::Ok);
        return file.Oid();
    }
    // Gives -1 when the query yields no row (100 is SQLite's code for a row), so a misspelt table
    // or a failed statement can't pass for a count of 0. The table name goes into the text because
    // SQLite binds values only, not names.
    int64_t Rows(const QString& table, uint32_t oid) {
        CTQSQLite::CStatement st(m_engine.DB());
        st.Prepare(QString("SELECT COUNT(*) FROM %1 WHERE oid = %2").arg(table).arg(oid));
        return m_engine.DB()->Execute(st) == 100 ? st.GetInt(0) : -1;
    }
    // Every file and folder in memory as stored, and nothing more.
    void ExpectMemoryAsStored() {
        // Two checks together prove the sets equal: each stored OID is found in memory, and the
        // counts agree, so memory holds nothing extra. An ASSERT that fails here leaves only this
        // helper, and the calling test goes on.
        std::vector<uint32_t> files;
        ASSERT_EQ(Catalog().Store(CTQCatalog::StoreFiles).GetOids(files), 0);
        EXPECT_EQ(files.size(), Catalog().NumberOfFiles());
        for (uint32_t oid : files)
            EXPECT_NE(Catalog().GetFile(oid), nullptr) << oid;
        std::vector<uint32_t> folders;
        ASSERT_EQ(Catalog().Store(CTQCatalog::StoreFolders).GetOids(folders), 0);
        EXPECT_EQ(folders.size(), Catalog().NumberOfFolders());
        for (uint32_t oid : folders)
            ASSERT_NE(Catalog().GetFolder(oid), nullptr) << oid;
    }
};

TEST_F(EngineFilesTest, ThumbnailSizesComeFromOneReadThenTheCache) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "x.jpg");
    CTQThumb thumb = Thumb(160, 120);
    ASSERT_EQ(m_engine.AddThumb(file, thumb), TQErr::Ok);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(m_engine.GetThumbDimensions(file, w, h), TQErr::Ok);
    EXPECT_EQ(std::pair(w, h), std::pair(160u, 120u));
    // Gone behind the engine's back: the cache still answers.
    ASSERT_EQ(m_engine.DB()->Execute(QString("DELETE FROM b4ttqt3 WHERE oid = %1").arg(file)), 0);
    EXPECT_EQ(m_engine.GetThumbDimensions(file, w, h), TQErr::Ok);
    EXPECT_EQ(std::pair(w, h), std::pair(160u, 120u));
    ASSERT_EQ(m_engine.SetThumb(thumb), TQErr::Ok);
    // Removal has to clear the cached size too. The answer afterwards is Ok with 0 by 0, so Ok
    // alone doesn't tell a caller that a thumbnail exists.
    ASSERT_EQ(m_engine.RemoveThumb(file), TQErr::Ok);
    EXPECT_EQ(m_engine.GetThumbDimensions(file, w, h), TQErr::Ok);
    EXPECT_EQ(std::pair(w, h), std::pair(0u, 0u));
    CTQThumb read;
    // The two failures differ: OID 0 is NotFound, while a real file whose thumbnail row is gone
    // gives Sql.
    EXPECT_EQ(m_engine.GetThumb(0, read), TQErr::NotFound);
    EXPECT_EQ(m_engine.GetThumb(file, read), TQCoreErr::Sql);
}

TEST_F(EngineFilesTest, ThumbnailSetInfoIsAtLeastForty) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t big = EngineAdd(folder, "big.jpg", 160, 120);
    const uint32_t mid = EngineAdd(folder, "mid.jpg", 100, 75);
    const uint32_t small = EngineAdd(folder, "small.jpg", 30, 20);
    const uint32_t none = AddFile(folder, "none.jpg");
    // Expected values are minimum and maximum width, then minimum and maximum height. {big, mid}
    // spans 100 to 160 and 75 to 120. small is 30 by 20 and counts as 40 by 40, so {small, big}
    // gives 40 to 160 and 40 to 120. An empty list, or a lone file without a thumbnail, gives 40
    // for all four.
    struct Case {
        std::vector<uint32_t> oids;
        CTQEngine::SThumbSetInfo expected;
    } cases[] = {{{big, mid}, {100, 160, 75, 120}},
                 {{small}, {40, 40, 40, 40}},
                 {{}, {40, 40, 40, 40}},
                 {{none}, {40, 40, 40, 40}},
                 {{small, big}, {40, 160, 40, 120}},
                 // The sizes come from the cache now, in and out of OID order.
                 {{big, small}, {40, 160, 40, 120}},
                 {{mid, mid}, {100, 100, 75, 75}},
                 {{small, mid}, {40, 100, 40, 75}},
                 {{none, mid, small}, {40, 100, 40, 75}},
                 {{mid, none, small, big, mid}, {40, 160, 40, 120}}};
    for (const Case& c : cases) {
        CTQEngine::SThumbSetInfo info;
        EXPECT_EQ(m_engine.GetThumbSetInfo(c.oids, info), TQErr::Ok);
        EXPECT_EQ(std::tuple(info.MinWidth, info.MaxWidth, info.MinHeight, info.MaxHeight),
                  std::tuple(c.expected.MinWidth, c.expected.MaxWidth, c.expected.MinHeight, c.expected.MaxHeight));
    }
}

TEST_F(EngineFilesTest, AddFileUpdatesTheSameNameAndRefusesAnUnknownFolder) {
    const uint32_t folder = AddFolder("/a");
    CTQCatFile file(0, "x.jpg", folder);
    CTQBitmap gray;
    gray.SetGrayScale(true);
    ASSERT_EQ(m_engine.AddFile(file, gray, 0x1234), TQErr::Ok);
    const uint32_t oid = file.Oid();
    // The third argument of the bitmap form ends up as the file's CRC, and bit 0 of the flags
    // follows the bitmap's grayscale setting. The bitmap has no pixels, yet a similarity row is
    // written.
    EXPECT_EQ(File(oid).Properties().CRC, 0x1234u);
    EXPECT_EQ(File(oid).Properties().Flags & 1, 1);
    EXPECT_EQ(Rows("b4ttqd2", oid), 1);
    // This record also starts with OID 0, but its name and folder match the first. AddFile then
    // hands back the existing OID and overwrites the properties, which is why the grayscale bit is
    // cleared and the catalog still counts one file.
    CTQCatFile again(0, "x.jpg", folder);
    ASSERT_EQ(m_engine.AddFile(again, CTQBitmap(), 0x99), TQErr::Ok);
    EXPECT_EQ(again.Oid(), oid);
    EXPECT_EQ(File(oid).Properties().Flags & 1, 0);
    EXPECT_EQ(Catalog().NumberOfFiles(), 1u);

    CTQCatFile lost(0, "y.jpg", 999);
    CTQThumb thumb = Thumb(10, 10);
    // The counter is noted so that the test can see when the refusal happens: folder 999 doesn't
    // exist, and both forms must find that out without using up a file OID.
    const uint32_t counter = Catalog().Header().LastFileOID;
    EXPECT_EQ(m_engine.AddFile(lost, CTQBitmap(), 1), TQCoreErr::InvalidFolder);
    EXPECT_EQ(m_engine.AddFile(lost, thumb, Shape(1)), TQCoreErr::InvalidFolder);
    EXPECT_EQ(Catalog().Header().LastFileOID, counter);
    EXPECT_EQ(Catalog().NumberOfFiles(), 1u);
}

TEST_F(EngineFilesTest, WritesOnAReadOnlyDatabaseChangeNothing) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = EngineAdd(folder, "x.jpg");
    // Read-only is chosen when the database is opened, so the file and folder have to be written
    // first and the engine closed and opened again.
    m_engine.Close();
    CTQEngine::STQCreateInfo info = m_info;
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info, nullptr, 0), TQErr::Ok);
    CTQCatFile record = File(file);
    CTQThumb thumb = Thumb(1, 1);
    CTQFolder added(CTQURI("/b", true), 0, 0);
    uint32_t copy = 0;
    // A braced list is evaluated from left to right, so the calls run in the order written. File
    // and folder both exist, so ReadOnly has to win over what the call would otherwise do. A new
    // writing call of the engine belongs in this list.
    const uint32_t results[] = {m_engine.AddFile(record, CTQBitmap(), 1), m_engine.AddFile(record, thumb, Shape(0)),
                                m_engine.SetFile(record, nullptr, 1), m_engine.SetFile(record),
                                m_engine.RenameFile(file, "y.jpg"), m_engine.AddFolder(added),
                                m_engine.RemoveFile(file), m_engine.RemoveFolder(folder),
                                m_engine.MoveFileW(file, folder, "z.jpg", false),
                                m_engine.CopyFileW(file, folder, copy, "z.jpg", false),
                                m_engine.AddThumb(file, thumb), m_engine.SetThumb(thumb), m_engine.RemoveThumb(file),
                                m_engine.SetFolder(Folder(folder)),
                                m_engine.RenameFolder(folder, CTQURI("/c", true), "", ""),
                                m_engine.VerSetTag(file, 3), m_engine.VerSetOriginal({file}, 1),
                                m_engine.RemoveImageProperties(file)};
    for (uint32_t result : results)
        EXPECT_EQ(result, TQCoreErr::ReadOnly);
    EXPECT_EQ(Catalog().NumberOfFiles(), 1u);
    EXPECT_EQ(Catalog().NumberOfFolders(), 1u);
}

TEST_F(EngineFilesTest, RemoveFolderWithAnUnreadableSubFolderRemovesNothing) {
    const uint32_t top = AddFolder("/a");
    const uint32_t file = EngineAdd(top, "x.jpg");
    // GetFolder gives access to the live record, so this plants a child that exists nowhere else,
    // in memory only. The removal meets it while walking the tree, and the file's thumbnail and
    // similarity rows must still be there after the NotFound.
    Catalog().GetFolder(top)->Children().push_back(4242);
    EXPECT_EQ(m_engine.RemoveFolder(top), TQErr::NotFound);
    EXPECT_EQ(Rows("b4ttqt3", file), 1);
    EXPECT_EQ(Rows("b4ttqd2", file), 1);
    EXPECT_NE(Catalog().GetFile(file), nullptr);
}

TEST_F(EngineFilesTest, TransactionsThatCannotBeginGive10002) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = EngineAdd(folder, "x.jpg");
    // SQLite doesn't nest BEGIN, so with this one open on the same connection each call's own
    // transaction fails to start.
    ASSERT_EQ(m_engine.DB()->Execute("BEGIN"), 0);
    EXPECT_EQ(m_engine.RenameFolder(folder, CTQURI("/b", true), "disk", ""), TQErr::Unknown);
    EXPECT_EQ(m_engine.RemoveFolder(folder), TQErr::Unknown);
    EXPECT_EQ(m_engine.DeleteXMP(file), TQErr::Unknown);
    // That this returns 0 is a check in itself: SQLite refuses a ROLLBACK when no transaction is
    // open, so the three failed calls must have left the outer one alone.
    ASSERT_EQ(m_engine.DB()->Execute("ROLLBACK"), 0);
    EXPECT_NE(Catalog().GetFolder(folder), nullptr);
}

// A rollback leaves the catalog as the tables hold it; memory-only state stays.
TEST_F(EngineFilesTest, RollbackReloadsTheCatalog) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t sub = AddFolder("/a/b", "disk", folder);
    const uint32_t kept = EngineAdd(sub, "kept.jpg");
    CTQGroup group(Catalog().GenerateGroupOID());
    group.Name() = "g";
    ASSERT_EQ(Catalog().AddGroup(group), TQErr::Ok);
    CTQGroup failing(Catalog().GenerateGroupOID());
    failing.Name() = "f";
    ASSERT_EQ(Catalog().AddGroup(failing), TQErr::Ok);
    // The error mark is the memory-only state in this test. Reloading the groups from the tables
    // alone would lose it, so the reload has to carry it over.
    Catalog().SetGroupError(failing.Oid(), true);
    // Must come before any transaction, since SQLite ignores this setting inside one. Without it
    // the reference in fkchild would not be enforced and the commit in the second pass would
    // succeed.
    ASSERT_EQ(m_engine.DB()->Execute("PRAGMA foreign_keys = ON"), 0);
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TABLE fkparent (id INTEGER PRIMARY KEY);"
                                     "CREATE TABLE fkchild (p INTEGER REFERENCES fkparent (id) "
                                     "DEFERRABLE INITIALLY DEFERRED)"),
              0);
    // The first pass rolls back explicitly, the second through a commit that fails. Both use the
    // same names and folders, so the second also relies on the first having restored everything.
    for (bool byCommit : {false, true}) {
        SCOPED_TRACE(byCommit);
        uint32_t added = 0;
        uint32_t counter = 0;
        {
            // Declared before the transaction and therefore released after it: whatever the
            // transaction's destructor still does happens under the engine's lock.
            auto lock = m_engine.LockGuard();
            CSQLiteTransaction transaction(m_engine.DB(), false);
            ASSERT_TRUE(transaction.BeginTrans());
            CTQGroup changed = Catalog().Groups().at(group.Oid());
            changed.Name() = "changed";
            ASSERT_EQ(Catalog().UpdateGroup(changed), TQErr::Ok);
            added = EngineAdd(folder, "new.jpg");
            // Here the outer transaction was begun through CSQLiteTransaction, and the removal
            // inside it succeeds. With a plain BEGIN, as in the test before, the same call fails.
            ASSERT_EQ(m_engine.RemoveFolder(sub), TQErr::Ok);
            EXPECT_EQ(Catalog().GetFile(kept), nullptr);
            counter = Catalog().Header().LastFileOID;
            if (byCommit) {
                // No parent row 42 exists, but the constraint is deferred, so the INSERT passes
                // and the violation only comes up at COMMIT.
                ASSERT_EQ(m_engine.DB()->Execute("INSERT INTO fkchild (p) VALUES (42)"), 0);
                EXPECT_FALSE(transaction.Commit());
            } else {
                transaction.Rollback();
            }
        }
        EXPECT_EQ(Catalog().Groups().at(group.Oid()).Name(), "g");
        EXPECT_TRUE(Catalog().Groups().at(failing.Oid()).InError());
        EXPECT_EQ(Catalog().GetFile(added), nullptr);
        ASSERT_NE(Catalog().GetFile(kept), nullptr);
        ASSERT_NE(Catalog().GetFolder(sub), nullptr);
        EXPECT_EQ(m_engine.LookupFile("kept.jpg", sub), kept);
        // Look-ups by name must follow the reload as well: the file that was added is unknown
        // again, and the removed file and folder are found under their old OIDs.
        EXPECT_EQ(m_engine.LookupFile("new.jpg", folder), 0u);
        EXPECT_EQ(m_engine.LookupFolder(CTQURI("/a/b", true), "disk", ""), sub);
        // The counter is the one value that may stay ahead of the tables. It must not fall back,
        // or an OID handed out during the undone work could be given to another file.
        EXPECT_GE(Catalog().Header().LastFileOID, counter);
        ExpectMemoryAsStored();
        uint32_t w = 0, h = 0;
        // A width of 160 shows that the thumbnail is back and that no size left over from the
        // removal is answered from the cache.
        m_engine.GetThumbDimensions(kept, w, h);
        EXPECT_EQ(w, 160u);
    }
}

TEST_F(EngineFilesTest, RemoveFolderFailuresLeaveMemoryAsStored) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = EngineAdd(folder, "x.jpg");
    FailWrites("b4ttqc2", folder);
    EXPECT_NE(m_engine.RemoveFolder(folder), TQErr::Ok);
    // The first injected failure is lifted here so that the second removal gets as far as the
    // trigger and fails for that reason.
    Heal("b4ttqc2", folder);
    ExpectMemoryAsStored();
    ASSERT_NE(Catalog().GetFile(file), nullptr);

    // The XMP store's own transaction rolls back inside the removal: all of it is undone.
    SXMPRecord xmp(file);
    // The removal needs an XMP record to delete. A SQLite delete trigger fires per row, so with
    // nothing stored for this file the trigger below would not stop it.
    ASSERT_EQ(m_engine.SetXMP(&xmp, false), TQErr::Ok);
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TRIGGER nodelete BEFORE DELETE ON tblob "
                                     "BEGIN SELECT RAISE(ABORT, 'injected'); END"),
              0);
    EXPECT_EQ(m_engine.RemoveFolder(folder), TQCoreErr::Sql);
    ExpectMemoryAsStored();
    EXPECT_NE(Catalog().GetFolder(folder), nullptr);
    EXPECT_EQ(Rows("b4ttqt3", file), 1);
}

TEST_F(EngineFilesTest, VersionChainsEndAlsoInALoop) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t a = AddFile(folder, "a.jpg");
    const uint32_t b = AddFile(folder, "b.jpg");
    const uint32_t c = AddFile(folder, "c.jpg");
    // The second argument is the original of the first, so the two calls build the chain c to b to
    // a. VerGetTop climbs it to a from either end, and gives an OID without a record back
    // unchanged.
    ASSERT_EQ(m_engine.VerSetOriginal(b, a), TQErr::Ok);
    ASSERT_EQ(m_engine.VerSetOriginal(c, b), TQErr::Ok);
    EXPECT_EQ(m_engine.VerGetTop(c), a);
    EXPECT_EQ(m_engine.VerGetTop(b), a);
    EXPECT_EQ(m_engine.VerGetTop(999), 999u);
    std::vector<uint32_t> versions;
    // Only direct versions are listed: a has b but not c, which hangs below b. The list is
    // replaced by each call, so c, which has no versions, leaves it empty.
    EXPECT_EQ(m_engine.VerGetVersions(a, versions), TQErr::Ok);
    EXPECT_EQ(versions, std::vector<uint32_t>{b});
    EXPECT_EQ(m_engine.VerGetVersions(c, versions), TQErr::Ok);
    EXPECT_TRUE(versions.empty());
    // An unknown OID in the middle doesn't stop the loop: c behind it is tagged and the answer is
    // Ok. With 999 at the end the answer is NotFound, so Ok doesn't prove that every file in the
    // list was found.
    EXPECT_EQ(m_engine.VerSetTag({a, 999, c}, 3), TQErr::Ok);
    EXPECT_EQ(File(c).Properties().VersionTag, 3);
    EXPECT_EQ(m_engine.VerSetTag({a, 999}, 3), TQErr::NotFound);
    // Closes a loop, a to b and b to a. Which of the two is reported is left open; what counts is
    // that the climb ends.
    ASSERT_EQ(m_engine.VerSetOriginal(a, b), TQErr::Ok);
    const uint32_t top = m_engine.VerGetTop(a);
    EXPECT_TRUE(top == a || top == b);
}

TEST_F(EngineFilesTest, ShapeDataIsZeroedAndStopsAtAMissingKey) {
    // This row holds two bytes only, far less than a full similarity record, and is read back
    // below as OID 5.
    ASSERT_EQ(m_engine.DB()->Execute("INSERT INTO b4ttqd2 (oid, flags, ts, bdata) VALUES (5, 0, 0, x'00FF')"), 0);
    const uint32_t folder = AddFolder("/a");
    const uint32_t first = EngineAdd(folder, "x.jpg");
    // The buffers are filled with 0xAA so that three outcomes can be told apart: read from the
    // table, zeroed, or never touched.
    std::vector<STQDBRec_3> records(3, Shape(0xAA));
    const std::vector<CQDLBlobDB::SSelector> keys = {{0, first}, {0, 77}, {0, first}};
    // Key 77 has no row. The first record is filled before it, and the third keeps its 0xAA
    // although its key is valid, so after an error only the records before the failing key can be
    // used.
    EXPECT_EQ(m_engine.GetShapeData(keys, records.data()), TQCoreErr::Sql);
    EXPECT_EQ(records[0].MatchInfo.Cells[0].C1, 7);
    EXPECT_EQ(records[2].Reserved, 0xAA);
    EXPECT_EQ(records[2].MatchInfo.Cells[9].C2, 0xAA);
    STQDBRec_3 shorter = Shape(0xAA);
    // Of the stored bytes 00 FF the second lands in C1 of cell 0. Everything behind it was 0xAA
    // and must now be 0, in cell 0 as well as in cell 100.
    EXPECT_EQ(m_engine.GetShapeData(5, shorter), TQErr::Ok);
    EXPECT_EQ(shorter.MatchInfo.Cells[0].C1, 0xFF);
    EXPECT_EQ(shorter.MatchInfo.Cells[0].C2, 0);
    EXPECT_EQ(shorter.MatchInfo.Cells[100].C2, 0);
    std::vector<uint32_t> oids;
    CBitVector set;
    for (uint32_t oid : {7u, 3u, 9u})
        set.Set(oid);
    // The set is filled as 7, 3, 9, but a bit vector keeps no order of insertion; the OIDs come
    // out ascending.
    EXPECT_EQ(m_engine.OptimizeShapeDataAccess(set, oids), TQErr::Ok);
    EXPECT_EQ(oids, (std::vector<uint32_t>{3, 7, 9}));
}

TEST_F(EngineFilesTest, SortArraysLiveInStoresFiveToSevenAndFollowARollback) {
    std::vector<uint32_t> files;
    // A store that holds no sort orders is refused with NotFound, the same code that a key without
    // a stored order gives.
    EXPECT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreThumbInfo, 1, {1, 2}), TQErr::NotFound);
    EXPECT_EQ(m_engine.GetSortArray(CTQEngine::StoreSort1, 1, files), TQErr::NotFound);
    ASSERT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreSort2, 1, {3, 1, 2}), TQErr::Ok);
    EXPECT_EQ(m_engine.GetSortArray(CTQEngine::StoreSort2, 1, files), TQErr::Ok);
    EXPECT_EQ(files, (std::vector<uint32_t>{3, 1, 2}));
    {
        // Never committed, so leaving the block rolls it back. The order is readable inside the
        // transaction and gone afterwards, and the failed read empties the list that still held 5.
        CSQLiteTransaction transaction(m_engine.DB(), false);
        ASSERT_TRUE(transaction.BeginTrans());
        ASSERT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreSort2, 2, {5}), TQErr::Ok);
        EXPECT_EQ(m_engine.GetSortArray(CTQEngine::StoreSort2, 2, files), TQErr::Ok);
    }
    EXPECT_EQ(m_engine.GetSortArray(CTQEngine::StoreSort2, 2, files), TQErr::NotFound);
    EXPECT_TRUE(files.empty());
}

// A stored order that claims more entries than it holds is answered with a code and an
// empty list; the exception of the short stream never leaves the engine.
TEST_F(EngineFilesTest, DamagedSortArrayReadsAsAResultCode) {
    ASSERT_EQ(m_engine.UpdateSortArray(CTQEngine::StoreSort1, 4, {1, 2}), TQErr::Ok);
    CTQBlobStore raw;
    // A second store object on the same table and connection writes the damaged blob past the
    // engine.
    ASSERT_EQ(raw.Attach(u"b4ttqlt1"_qs, false, m_engine.DB()), 0);
    // The first number is the count: it claims 1000 entries and only one, the 7, follows. The list
    // passed in holds a 9, so finding it empty shows that it was cleared. NotFound is ruled out
    // because damage must not look like an order that was never stored.
    const uint32_t damaged[] = {1000, 7};
    ASSERT_EQ(raw.Set(4, damaged, sizeof damaged, true), 0);
    std::vector<uint32_t> files{9};
    const uint32_t code = m_engine.GetSortArray(CTQEngine::StoreSort1, 4, files);
    EXPECT_NE(code, TQErr::Ok);
    EXPECT_NE(code, TQErr::NotFound);
    EXPECT_TRUE(files.empty());
}

TEST_F(EngineFilesTest, SetXMPTakesTheLaterModificationTime) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "x.jpg");
    CTQCatFile record = File(file);
    record.Properties().Modified = 1700000000;
    ASSERT_EQ(Catalog().UpdateFile(record), TQErr::Ok);
    const COleDateTime fileTime = COleDateTime::FromTimeT(1700000000);
    SXMPRecord older(file);
    // The value of a COleDateTime counts days, so this is ten days before the file's time. SetXMP
    // raises the time in the caller's record to the file's, while the newer record below keeps its
    // own.
    older.ts = COleDateTime(double(fileTime) - 10);
    ASSERT_EQ(m_engine.SetXMP(&older, false), TQErr::Ok);
    EXPECT_DOUBLE_EQ(double(older.ts), double(fileTime));
    SXMPRecord newer(file);
    newer.ts = COleDateTime(double(fileTime) + 10);
    ASSERT_EQ(m_engine.SetXMP(&newer, false), TQErr::Ok);
    EXPECT_DOUBLE_EQ(double(newer.ts), double(fileTime) + 10);
    SXMPGPSInfo gps;
    EXPECT_EQ(m_engine.GetXMPGPSCoordinates(file, gps), TQErr::NotFound);
}

TEST_F(EngineFilesTest, SelectFoldersCombinesByTheOperation) {
    const uint32_t a = AddFolder("/a");
    const uint32_t b = AddFolder("/b");
    const uint32_t f1 = AddFile(a, "1.jpg");
    const uint32_t f2 = AddFile(a, "2.jpg");
    const uint32_t f3 = AddFile(b, "3.jpg");
    CBitVector out;
    // Folder a holds f1 and f2 and folder b holds f3, so the union has three files. No file lies
    // in both folders, so the intersection has none.
    EXPECT_EQ(m_engine.SelectFolders({a, b}, CTQEngine::SelectUnion, false, out), TQErr::Ok);
    EXPECT_EQ(out.Count(), 3u);
    EXPECT_EQ(m_engine.SelectFolders({a, b}, CTQEngine::SelectIntersection, false, out), TQErr::Ok);
    EXPECT_EQ(out.Count(), 0u);
    // The unknown folder ends the loop: the files of a are already in the result, and b behind it
    // is never reached.
    EXPECT_EQ(m_engine.SelectFolders({a, 999, b}, CTQEngine::SelectUnion, false, out), TQErr::NotFound);
    EXPECT_TRUE(out.Test(f1) && out.Test(f2) && !out.Test(f3));
}

// One look-up for a list: the folders in the list's order, and a file without a record
// ends it with the folders found before it.
TEST_F(EngineFilesTest, FoldersOfAListOfFiles) {
    const uint32_t a = AddFolder("/a");
    const uint32_t b = AddFolder("/b");
    const uint32_t f1 = AddFile(a, "1.jpg");
    const uint32_t f2 = AddFile(b, "2.jpg");
    const uint32_t f3 = AddFile(a, "3.jpg");
    std::vector<uint32_t> folders{42};
    // f2 is asked for twice and its folder comes back twice, so entry n of the answer belongs to
    // file n of the list.
    EXPECT_EQ(m_engine.GetFileFolders({f2, f1, f3, f2}, folders), TQErr::Ok);
    EXPECT_EQ(folders, (std::vector<uint32_t>{b, a, a, b}));
    EXPECT_EQ(m_engine.GetFileFolders({}, folders), TQErr::Ok);
    EXPECT_TRUE(folders.empty());
    // The one entry left shows where the look-up stopped, at index 1 of the list.
    EXPECT_EQ(m_engine.GetFileFolders({f1, 999, f2}, folders), TQErr::NotFound);
    EXPECT_EQ(folders, (std::vector<uint32_t>{a}));
}

TEST_F(EngineFilesTest, MoveAndCopyCarryThumbnailsShapesAndCategories) {
    const uint32_t a = AddFolder("/a");
    const uint32_t b = AddFolder("/b");
    const uint32_t source = EngineAdd(a, "s.jpg");
    const uint32_t target = EngineAdd(b, "t.jpg");
    // Only the target gets a category. When the source finds it at the end, it must have taken it
    // over from the file it replaced.
    ASSERT_EQ(Catalog().SetFileGroups(target, {Catalog().GetInteractiveGroup()}, true), TQErr::Ok);
    uint32_t copy = 0;
    ASSERT_EQ(m_engine.CopyFileW(source, b, copy, "c.jpg", false), TQErr::Ok);
    EXPECT_NE(copy, 0u);
    EXPECT_EQ(Rows("b4ttqt3", copy), 1);
    EXPECT_EQ(Rows("b4ttqd2", copy), 1);
    // The move onto an existing name is allowed by the last argument. The moved file keeps its own
    // OID, which is why the groups are asked for source.
    ASSERT_EQ(m_engine.MoveFileW(source, b, "t.jpg", true), TQErr::Ok);
    std::vector<uint32_t> groups;
    Catalog().GetFileGroups(source, groups, false);
    EXPECT_EQ(groups, std::vector<uint32_t>{Catalog().GetInteractiveGroup()});
}

// Sizes asked on one thread while another adds and removes thumbnails.
TEST_F(EngineFilesTest, ThumbnailSizesAreSafeAcrossThreads) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = EngineAdd(folder, "x.jpg");
    std::atomic<bool> stop = false;
    std::thread reader([&] {
        while (!stop) {
            uint32_t w = 0, h = 0;
            m_engine.GetThumbDimensions(file, w, h);
            // The reader may meet the thumbnail before or after a removal, so both 0 and 160 are
            // right; any other width would be a half-written value.
            EXPECT_TRUE(w == 0 || w == 160);
        }
    });
    CTQThumb thumb = Thumb(160, 120);
    for (int i = 0; i < 200; ++i) {
        // EXPECT and not ASSERT in this loop: an ASSERT would return with the reader still
        // running, and destroying a joinable std::thread ends the program.
        EXPECT_EQ(m_engine.RemoveThumb(file), TQErr::Ok);
        EXPECT_EQ(m_engine.SetThumb(thumb), TQErr::Ok);
        EXPECT_EQ(m_engine.AddThumb(file, thumb), TQErr::Ok);
    }
    stop = true;
    reader.join();
}

// Killed at each write of the thumbnail form, the file's record, thumbnail and
// similarity record are all there or none is.
TEST_F(EngineFilesTest, AKilledAddFileLeavesAllOrNothing) {
    const uint32_t folder = AddFolder("/a");
    EngineAdd(folder, "first.jpg");
    // Closed before the copy, so that the database file is complete and no longer in use when it
    // is copied.
    m_engine.Close();
    const QString pristine = m_dir.Path(u"pristine");
    ASSERT_TRUE(QFile::copy(m_info.Path, pristine));
    bool finished = false;
    // Each round moves the kill one write further on, until a run gets through without being
    // killed. The limit of 50 only stops the loop from going on forever, and the check after it
    // fails if no run ever finished.
    for (int at = 0; !finished && at < 50; ++at) {
        finished = RunKilledAt(m_info, pristine, at, [&](CTQEngine& engine) {
            CTQCatFile file(0, "second.jpg", folder);
            CTQThumb thumb = Thumb(10, 10);
            return engine.AddFile(file, thumb, Shape(3));
        });
        ASSERT_EQ(Reopen(), TQErr::Ok);
        const uint32_t oid = m_engine.LookupFile("second.jpg", folder);
        const int64_t expected = oid ? 1 : 0;
        // Without a record there is no OID to look for, so the rows are sought under the next one
        // the counter would give, the OID the killed add would have used.
        const uint32_t key = oid ? oid : Catalog().Header().LastFileOID + 1;
        EXPECT_EQ(Rows("b4ttqc3", key), expected) << at;
        EXPECT_EQ(Rows("b4ttqt3", key), expected) << at;
        EXPECT_EQ(Rows("b4ttqd2", key), expected) << at;
        // Ties the outcome to the run: a finished add must have left the file, and a killed one
        // must not have.
        EXPECT_EQ(finished, oid != 0) << at;
        m_engine.Close();
    }
    EXPECT_TRUE(finished);
}

} // namespace
