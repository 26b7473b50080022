/*
 * Drives CQDLBlobDB on files in a temporary folder and checks its optimisation, the repair made by
 * Open, selector and OID listing, copying and the clean-up after a stopped optimisation. A typical
 * test creates a database, fills it, closes or optimises it, then compares both what the API
 * returns and the raw bytes of the file, with some tests patching those bytes before the next
 * Open. Result code 10001 stands for success and 17000 for an open that succeeded after a repair.
 * The byte offsets are written out as plain numbers, so a change of the file format has to be
 * followed here by hand. The step hook and the g_ variables are shared by the whole process, so a
 * test that sets the hook must clear it again.
 */
#include "BlobDBTestSupport.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "qdlblobdb.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ctime>

using namespace BlobDBTest;

namespace {

// Fill returns what the database should hold afterwards, and ExpectRecords compares a database
// with such a map, so the two are meant to be used as a pair before and after an operation.
class CQDLBlobDBOptimizeTest : public BlobDBFixture {
protected:
    // Records of varied length, written in a shuffled key order with a reserve, some of
    // them replaced and removed so that the file holds slack and freed records.
    std::map<Key, Bytes> Fill(CQDLBlobDB& db, uint32_t count) {
        // A map ordered by key, because the optimised file is later walked in the same order.
        std::map<Key, Bytes> kept;
        std::vector<uint32_t> oids(count);
        for (uint32_t i = 0; i < count; ++i)
            oids[i] = i + 1;
        // The fixed seed repeats the order from run to run, but the standard leaves the exact
        // permutation to the library. Nothing may therefore depend on where a given OID lands.
        std::shuffle(oids.begin(), oids.end(), std::mt19937(5));
        for (const uint32_t oid : oids) {
            const Key key = K(uint16_t(1 + oid % 3), oid);
            // Odd OIDs get 40 to 339 compressible bytes and even ones 0 to 89 random bytes. OID 90
            // asks for 0 bytes, so a record without data is covered as well.
            const Bytes data = oid % 2 ? Compressible(40 + oid % 300, oid) : Random(oid % 90, oid);
            EXPECT_EQ(db.Set(key, data.data(), uint32_t(data.size()), 50), 10001u);
            kept[key] = data;
        }
        // Removes OIDs 3, 10, 17 and so on. The selector must be computed exactly as in the loop
        // above, or Remove would be given a key that was never set.
        for (uint32_t oid = 3; oid <= count; oid += 7) {
            const Key key = K(uint16_t(1 + oid % 3), oid);
            EXPECT_EQ(db.Remove(key), 10001u);
            kept.erase(key);
        }
        return kept;
    }

    // The count is compared first because the loop would not notice surplus records; selector 0
    // counts the records of all selectors. A failing ASSERT_EQ leaves only this helper, and the
    // calling test goes on.
    static void ExpectRecords(CQDLBlobDB& db, const std::map<Key, Bytes>& records) {
        uint32_t total = 0;
        db.GetNumberOfRecords(0, total);
        EXPECT_EQ(total, records.size());
        for (const auto& [key, data] : records)
            ASSERT_EQ(GetRecord(db, key), data) << key.Selector << "." << key.Oid;
    }

    // Sorted by name, so that callers can compare the whole list at once and catch files nobody
    // expected. Subfolders are not listed.
    QStringList FolderEntries() const {
        return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name);
    }
};

// Two optimisations never run at once: a progress callback that starts another one is
// refused without either database being touched.
struct Nested {
    // Not owned; the database must outlive the optimisation whose callback uses it.
    CQDLBlobDB* other = nullptr;
    QString otherName;
    uint32_t code = 0;
    // Shows that the callback got as far as the nested call, so that code 0 cannot be taken for an
    // answer.
    bool tried = false;
};

// The data argument carries the address of a Nested. The nested call is made at the first
// eCBOptimizeWrite, when the outer optimisation is already under way.
void StartAnother(CQDLBlobDB::ECBMessage message, uint32_t, uint32_t, uintptr_t data,
                  const char16_t*) {
    auto* nested = reinterpret_cast<Nested*>(data);
    if (message != CQDLBlobDB::eCBOptimizeWrite || nested->tried)
        return;
    nested->tried = true;
    nested->code = nested->other->Optimize(nested->otherName, nullptr, 0, false);
}

// Globals, because the step hook is a plain function and has no object to store its findings in.
// ListFolder keeps the listing of step 1, when the new file and the database exist side by side.
QStringList g_seenAtStep;
QString g_folder;
void ListFolder(uintptr_t, int step) {
    if (step == 1)
        g_seenAtStep = QDir(g_folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Without records, 102 bytes of header and the 4 bytes "INDX" make up the file, 106 in all. The
// record is set and removed first so that there is freed space to drop.
TEST_F(CQDLBlobDBOptimizeTest, EmptyDatabaseBecomesTheBareFileWithItsFlags) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0x81), 10001u);
    ASSERT_EQ(db.Set(K(1, 1), "abc", 3, 0), 10001u);
    ASSERT_EQ(db.Remove(K(1, 1)), 10001u);
    // Taken before the call and cut to 32 bits like the field at offset 58, which must not be
    // older.
    const auto before = uint32_t(std::time(nullptr));
    ASSERT_EQ(db.Optimize(Path(QStringLiteral("new.tmp")), nullptr, 0, false), 10001u);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsReadOnly());
    const Bytes file = ReadFile(Path());
    ASSERT_EQ(file.size(), 106u);
    EXPECT_EQ(U64(file, 10), 102u); // DataNext
    EXPECT_EQ(U64(file, 18), 102u); // IndexOfs
    EXPECT_EQ(U32(file, 26), 0u);   // Pages
    EXPECT_EQ(U32(file, 30), 0x81u);
    EXPECT_GE(U32(file, 58), before);
    EXPECT_EQ(std::string(file.begin() + 102, file.end()), "INDX");
    // No companion file stays behind a plain optimisation.
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("test.fdb")});
}

// An index page has 56028 bytes, or 2001 slots of 28 bytes. The first is taken by the page head,
// which leaves 2000 keys. Fill removes 334 of its 2335 records, and the 2001 left over are just
// one too many for a single page.
TEST_F(CQDLBlobDBOptimizeTest, RecordsComeBackToBackInKeyOrderWithoutSlack) {
    for (const bool fullScan : {false, true}) {
        SCOPED_TRACE(fullScan ? "full table scan" : "index scan");
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        const auto records = Fill(db, 2335); // 2001 left after the removals
        ASSERT_EQ(records.size(), 2001u);
        // Both scans have to give the same layout, whether the records are found through the index
        // or by walking the data area.
        ASSERT_EQ(db.Optimize(Path(QStringLiteral("new.tmp")), nullptr, 0, fullScan), 10001u);
        ExpectRecords(db, records);
        CQDLBlobDB::SStats stats;
        ASSERT_EQ(db.GetStats(stats), 10001u);
        EXPECT_EQ(stats.Allocs + stats.ReAllocs + stats.Removes + stats.Sets, 0u);
        EXPECT_EQ(stats.UpdatesAtOptimize, 0u);
        ASSERT_EQ(db.Close(), 10001u);

        const Bytes file = ReadFile(Path());
        const uint64_t dataNext = U64(file, 10);
        const uint64_t indexOfs = U64(file, 18);
        // No unused space is left between the last record and the index.
        EXPECT_EQ(dataNext, indexOfs);
        ASSERT_EQ(U32(file, 26), 2u);
        EXPECT_EQ(file.size(), indexOfs + 4 + 2 * 56028);
        // Records start right behind the 102-byte header, and each takes 23 bytes of record header
        // plus its stored size. One with 3 stored bytes at 102 puts the next at 128. A gap or a
        // record out of key order makes the offsets differ from there on.
        uint64_t expected = 102;
        for (const auto& [key, data] : records) {
            const StoredSlot slot = FindSlot(file, key);
            ASSERT_TRUE(slot.found);
            EXPECT_EQ(slot.offset, expected);
            EXPECT_EQ(slot.alloc, slot.cmprSize);
            // The allocation is kept twice, in the index slot and in the record header, and both
            // must have lost the reserve of 50 that Fill asked for.
            EXPECT_EQ(U32(file, size_t(slot.offset) + 11), slot.cmprSize); // header Alloc
            expected += 23 + slot.cmprSize;
        }
        EXPECT_EQ(expected, dataNext);
        // The second page holds the last key alone; the rest of it is empty.
        const size_t page1 = size_t(indexOfs) + 4 + 56028;
        // The count of keys stands 4 bytes into the page. One page head and one key use 2 * 28
        // bytes, and everything behind them must be zero.
        EXPECT_EQ(U32(file, page1 + 4), 1u);
        EXPECT_EQ(FindSlot(file, records.rbegin()->first).page, 1u);
        EXPECT_TRUE(std::all_of(file.begin() + page1 + 2 * 28, file.end(),
                                [](uint8_t b) { return b == 0; }));
    }
}

// The path given to Optimize supplies no more than a name: its folder is ignored and the leading #
// dropped, so "#new.tmp" elsewhere becomes "new.tmp" next to the database.
TEST_F(CQDLBlobDBOptimizeTest, NewFileIsMadeBesideTheDatabaseWithoutItsHash) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    ASSERT_EQ(db.Set(K(1, 1), "abc", 3, 0), 10001u);
    g_folder = m_dir.path();
    CQDLBlobDB::SetOptimizeStepHook(ListFolder, 0);
    const QTemporaryDir elsewhere;
    const uint32_t code =
        db.Optimize(elsewhere.filePath(QStringLiteral("#new.tmp")), nullptr, 0, false);
    // The hook is cleared before the code is checked, since a failing ASSERT_EQ returns at once
    // and would leave it set for the tests that follow.
    CQDLBlobDB::SetOptimizeStepHook(nullptr, 0);
    ASSERT_EQ(code, 10001u);
    // Beside them, the note that names the new file while it exists.
    EXPECT_EQ(g_seenAtStep, (QStringList{QStringLiteral("new.tmp"), QStringLiteral("test.fdb"),
                                         QStringLiteral("test.fdb.opt")}));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'a', 'b', 'c'}));
}

// The refusal has to come back as 10002 from inside the callback, while the outer optimisation
// still ends with 10001.
TEST_F(CQDLBlobDBOptimizeTest, SecondOptimizeWhileOneRunsIsRefused) {
    CQDLBlobDB first, second;
    ASSERT_EQ(first.Create(Path(), 0), 10001u);
    ASSERT_EQ(first.Set(K(1, 1), "abc", 3, 50), 10001u);
    ASSERT_EQ(second.Create(Path(QStringLiteral("other.fdb")), 0), 10001u);
    ASSERT_EQ(second.Set(K(2, 2), "xyz", 3, 50), 10001u);
    // Brings the file up to date on disk, so that the bytes compared later can differ only through
    // the nested call.
    second.Flush();
    const Bytes otherBefore = ReadFile(Path(QStringLiteral("other.fdb")));
    Nested nested{&second, Path(QStringLiteral("other.tmp"))};
    ASSERT_EQ(first.Optimize(Path(QStringLiteral("new.tmp")), StartAnother,
                             reinterpret_cast<uintptr_t>(&nested), false),
              10001u);
    EXPECT_TRUE(nested.tried);
    EXPECT_EQ(nested.code, 10002u);
    EXPECT_EQ(ReadFile(Path(QStringLiteral("other.fdb"))), otherBefore);
    EXPECT_EQ(GetRecord(second, K(2, 2)), (Bytes{'x', 'y', 'z'}));
    // The flag is free again once the first one ended.
    EXPECT_EQ(second.Optimize(Path(QStringLiteral("other.tmp")), nullptr, 0, false), 10001u);
}

TEST_F(CQDLBlobDBOptimizeTest, ProgressMessagesComeInOrder) {
    // Static, because the lambda must stay without captures to be passed as a plain function
    // pointer. The list outlives the test body, hence the clear for a repeated run.
    static std::vector<CQDLBlobDB::ECBMessage> seen;
    seen.clear();
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    ASSERT_EQ(db.Set(K(1, 1), "abc", 3, 0), 10001u);
    const auto record = [](CQDLBlobDB::ECBMessage m, uint32_t, uint32_t, uintptr_t data,
                           const char16_t*) {
        // The caller's value has to reach the callback unchanged with every message.
        EXPECT_EQ(data, 77u);
        seen.push_back(m);
    };
    ASSERT_EQ(db.Optimize(Path(QStringLiteral("new.tmp")), record, 77, false), 10001u);
    using M = CQDLBlobDB::ECBMessage;
    EXPECT_EQ(seen, (std::vector<M>{M::eCBOptimizeStart, M::eCBProgress, M::eCBOptimizeWrite,
                                    M::eCBProgress, M::eCBOptimizeReplace, M::eCBDone}));
}

TEST_F(CQDLBlobDBOptimizeTest, ClosedDatabaseGivesTheStreamCodeAndChangesNothing) {
    CQDLBlobDB db;
    EXPECT_EQ(db.Optimize(Path(QStringLiteral("new.tmp")), nullptr, 0, false), 10206u);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(CQDLBlobDBOptimizeTest, FullTableScanKeepsOneOfTwoLiveRecordsOfAKey) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    ASSERT_EQ(db.Set(K(4, 9), "old!", 4, 0), 10001u);
    ASSERT_EQ(db.Set(K(4, 9), "new!", 4, 0), 10001u);
    ASSERT_EQ(db.Set(K(4, 10), "next record", 11, 0), 10001u);
    ASSERT_EQ(db.Close(), 10001u);
    // Bring the freed first record back to life, as a stop in the middle of a
    // replacement would have left it.
    Bytes file = ReadFile(Path());
    // Makes sure that the first record, at offset 102, was freed and not overwritten in place;
    // otherwise the patch below would hit a live record.
    ASSERT_EQ(file[102 + 2], 0);
    file[102 + 2] = 1;
    file[102 + 3] = 4;
    Put32(file, 102 + 7, 9);
    Put32(file, 102 + 15, 4);
    Put32(file, 102 + 19, 4);
    WriteFile(Path(), file);

    CQDLLogfile log;
    ASSERT_TRUE(log.Open(Path(QStringLiteral("run.log")), 2));
    db.SetLogFile(&log);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    // The full scan is needed here: it reads the records themselves and so meets both copies of
    // 4.9, while the index knows one.
    ASSERT_EQ(db.Optimize(Path(QStringLiteral("new.tmp")), nullptr, 0, true), 10001u);
    // The log is declared after the database and destroyed before it, so it is detached while both
    // still exist.
    db.SetLogFile(nullptr);
    log.Close();
    uint32_t count = 0;
    db.GetNumberOfRecords(4, count);
    // One record for 4.9 and one for 4.10; the duplicate must not be counted.
    EXPECT_EQ(count, 2u);
    const Bytes next = GetRecord(db, K(4, 10));
    EXPECT_EQ(std::string(next.begin(), next.end()), "next record");
    const Bytes kept = GetRecord(db, K(4, 9));
    // Which copy survives is left open, but it must be one of them unmixed.
    EXPECT_TRUE(kept == (Bytes{'o', 'l', 'd', '!'}) || kept == (Bytes{'n', 'e', 'w', '!'}));
    QString text;
    ASSERT_TRUE(CTQFile::ReadTextFile(Path(QStringLiteral("run.log")), text));
    EXPECT_EQ(text.count(QStringLiteral("Duplicate disk record found: 4.9")), 1);
}

TEST_F(CQDLBlobDBOptimizeTest, DamagedHeaderChecksumIsRepairedOnOpen) {
    std::map<Key, Bytes> records;
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        records = Fill(db, 300);
    }
    Bytes damaged = ReadFile(Path());
    // One flipped bit in the checksum at offset 98 is enough to make Open repair, with the records
    // themselves still intact.
    Put32(damaged, 98, U32(damaged, 98) ^ 0x1);
    WriteFile(Path(), damaged);

    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 17000u);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsReadOnly());
    ExpectRecords(db, records);
    EXPECT_EQ(db.Set(K(9, 9), "more", 4, 0), 10001u);
    const Bytes log = ReadFile(Path() + QStringLiteral(".log"));
    EXPECT_EQ(std::string(log.begin(), log.end()), "Self-repair completed with success!\r\n");
    // The damaged original stays beside it, since a repair may drop records.
    EXPECT_EQ(ReadFile(Path() + QStringLiteral(".old")), damaged);
    ASSERT_EQ(db.Close(), 10001u);
    // The second open returns 10001 instead of 17000, so the repaired file was stored with a valid
    // checksum and needs no further repair.
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    records[K(9, 9)] = Bytes{'m', 'o', 'r', 'e'};
    ExpectRecords(db, records);
}

// The walk picks up again at the next record magic: one damaged header costs its own
// record only, not every record behind it.
TEST_F(CQDLBlobDBOptimizeTest, RepairWalksOnPastARecordHeaderThatClaimsMoreThanTheFile) {
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
        for (uint32_t oid = 1; oid <= 3; ++oid)
            ASSERT_EQ(db.Set(K(1, oid), Random(100, oid).data(), 100, 0), 10001u);
    }
    Bytes damaged = ReadFile(Path());
    // The first record takes 23 + 100 = 123 bytes, as the data is stored at its full length
    // without reserve. The second therefore starts at 225, which the OID read at its offset 7
    // confirms.
    const size_t second = 102 + 123;
    ASSERT_EQ(U32(damaged, second + 7), 2u);
    // Both sizes now claim almost 4 GiB, so stepping over the record by its own length would lead
    // far behind the end of the file and lose record 3.
    Put32(damaged, second + 11, 0xFFFFFF00); // Alloc
    Put32(damaged, second + 19, 0xFFFFFF00); // CmprSize
    Put32(damaged, 98, 0);                   // and the header checksum
    WriteFile(Path(), damaged);

    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 17000u);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(GetRecord(db, K(1, 1)), Random(100, 1));
    EXPECT_FALSE(db.HasRecord(K(1, 2)));
    EXPECT_EQ(GetRecord(db, K(1, 3)), Random(100, 3));
    EXPECT_EQ(ReadFile(Path() + QStringLiteral(".old")), damaged);
}

TEST_F(CQDLBlobDBOptimizeTest, FileThatIsNoBlobDatabaseIsNeverRewritten) {
    // Text-like content and zeros, both longer than the 106 bytes of an empty database, so they
    // are not turned down for their length alone.
    const Bytes cases[] = {Compressible(400), Bytes(200, 0)};
    for (const Bytes& content : cases) {
        WriteFile(Path(), content);
        CQDLBlobDB db;
        EXPECT_EQ(db.Open(Path(), false), 17003u);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(ReadFile(Path()), content);
        // No log, saved original or note may appear either.
        EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("test.fdb")});
    }
}

// A read-only open still answers 17000 and serves all the records, but the repair must show
// neither in the file nor in its folder.
TEST_F(CQDLBlobDBOptimizeTest, ReadOnlyOpenRepairsAPrivateCopyAndLeavesTheFile) {
    std::map<Key, Bytes> records;
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        records = Fill(db, 100);
    }
    Bytes damaged = ReadFile(Path());
    Put32(damaged, 98, U32(damaged, 98) + 1);
    WriteFile(Path(), damaged);

    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), true), 17000u);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.IsReadOnly());
    ExpectRecords(db, records);
    EXPECT_NE(db.Set(K(9, 9), "more", 4, 0), 10001u);
    EXPECT_EQ(ReadFile(Path()), damaged);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("test.fdb")});
    ASSERT_EQ(db.Close(), 10001u);
    EXPECT_EQ(ReadFile(Path()), damaged);
    // Checked after Close, because the open database works on its copy; no entry named TQR* may
    // remain once it is closed.
    EXPECT_TRUE(QDir(GetTempFolder())
                    .entryList({QStringLiteral("TQR*")}, QDir::Dirs | QDir::Files)
                    .isEmpty());
}

TEST_F(CQDLBlobDBOptimizeTest, SelectorsComeInTheOrderOfTheFirstPage) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    for (const Key key : {K(5, 1), K(5, 2), K(2, 1), K(5, 3)})
        ASSERT_EQ(db.Set(key, "x", 1, 0), 10001u);
    // Filled beforehand to show that the old content is replaced, not added to.
    std::vector<uint16_t> selectors{9};
    ASSERT_EQ(db.GetSelectors(selectors), 10001u);
    // Selector 5 leads because its first key was set first; a sorted list would be 2, 5.
    EXPECT_EQ(selectors, (std::vector<uint16_t>{5, 2}));
}

TEST_F(CQDLBlobDBOptimizeTest, OidsInKeyOrderOrInFileOrder) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    for (const uint32_t oid : {3u, 1u, 2u})
        ASSERT_EQ(db.Set(K(7, oid), "rec", 3, 0), 10001u);
    ASSERT_EQ(db.Set(K(8, 1), "rec", 3, 0), 10001u);
    std::vector<uint32_t> oids{42};
    // With true the OIDs come as their records lie in the file, here the order of writing 3, 1, 2;
    // with false they are sorted.
    ASSERT_EQ(db.GetOids(7, oids, true), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{3, 1, 2}));
    ASSERT_EQ(db.GetOids(7, oids, false), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{1, 2, 3}));
    // A selector without records is no error: the list is emptied and the code stays 10001.
    ASSERT_EQ(db.GetOids(6, oids, true), 10001u);
    EXPECT_TRUE(oids.empty());

    struct Case {
        std::vector<uint32_t> given, expected;
    };
    // Expected orders follow from the file order 3, 1, 2, so {2, 3} turns into {3, 2}. In {1, 1,
    // 3} record 3 lies first in the file, so any reordering would be seen.
    const Case cases[] = {
        {{1, 2, 3}, {3, 1, 2}},
        {{2, 3}, {3, 2}},
        {{1, 4}, {1, 4}},       // 4 has no record: left as given
        {{1, 1, 3}, {1, 1, 3}}, // an OID twice: left as given
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> v = c.given;
        EXPECT_EQ(db.OptimizeOidsForSequentialAccess(7, v), 10001u);
        EXPECT_EQ(v, c.expected);
    }
}

TEST_F(CQDLBlobDBOptimizeTest, RemoveSelectorRemovesOnlyItsRecords) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    // The two selectors alternate, so the records to remove never lie next to each other.
    for (uint32_t oid = 1; oid <= 5; ++oid) {
        ASSERT_EQ(db.Set(K(3, oid), "three", 5, 0), 10001u);
        ASSERT_EQ(db.Set(K(4, oid), "four", 4, 0), 10001u);
    }
    // Removing a selector that has no records counts as success.
    EXPECT_EQ(db.RemoveSelector(9), 10001u);
    EXPECT_EQ(db.RemoveSelector(3), 10001u);
    uint32_t count = 0;
    db.GetNumberOfRecords(3, count);
    EXPECT_EQ(count, 0u);
    db.GetNumberOfRecords(4, count);
    EXPECT_EQ(count, 5u);
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    // Counting all selectors after reopening shows that the removal reached the file.
    db.GetNumberOfRecords(0, count);
    EXPECT_EQ(count, 5u);
}

TEST_F(CQDLBlobDBOptimizeTest, CopyOfAnOpenDatabaseIsClosedAndSharesNothing) {
    CQDLLogfile log;
    CQDLBlobDB db;
    db.SetLogFile(&log);
    db.EnableCaching(true, 10, true);
    ASSERT_EQ(db.Create(Path(), 1), 10001u);
    ASSERT_EQ(db.Set(K(1, 1), "abc", 3, 0), 10001u);
    {
        // A copy takes over settings such as caching, but neither the open file nor its records.
        // The inner block destroys both copies while the original is still open.
        CQDLBlobDB copy(db);
        EXPECT_FALSE(copy.IsOpen());
        EXPECT_TRUE(copy.CachingEnabled());
        EXPECT_FALSE(copy.HasRecord(K(1, 1)));
        ASSERT_EQ(copy.Open(Path(QStringLiteral("other.fdb")), false), 10201u);
        CQDLBlobDB assigned;
        assigned = db;
        EXPECT_FALSE(assigned.IsOpen());
    }
    // Reading and writing must still work after the copies are gone, so their destructors may not
    // have released anything the original uses.
    EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'a', 'b', 'c'}));
    ASSERT_EQ(db.Set(K(1, 2), "def", 3, 0), 10001u);
}

// The note of a stopped optimisation is followed only to a plain file beside the
// database: never to the database, a companion of it or another folder.
TEST_F(CQDLBlobDBOptimizeTest, OpenRemovesOnlyTheFilesANoteNamesBesideTheDatabase) {
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 1), "abc", 3, 0), 10001u);
    }
    const QTemporaryDir outside;
    QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
    // The case with "../" reaches the outside folder only if both temporary folders have the same
    // parent.
    const struct {
        QString note;
        QString file; // where the named file lies
        bool removed;
    } cases[] = {
        {QStringLiteral("left.tmp"), Path(QStringLiteral("left.tmp")), true},
        {QStringLiteral("test.fdb"), Path(), false},
        {QStringLiteral("test.fdb.log"), Path(QStringLiteral("test.fdb.log")), false},
        {QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/x.tmp"),
         outside.filePath(QStringLiteral("x.tmp")), false},
        {QStringLiteral("sub/y.tmp"), Path(QStringLiteral("sub/y.tmp")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note.toStdString());
        // The database itself must keep its content, so it is the one named file not overwritten.
        if (c.file != Path())
            WriteFile(c.file, Bytes(10, 1));
        // The .idx file shares the fate of the file the note names: both are removed or both stay.
        WriteFile(c.file + QStringLiteral(".idx"), Bytes(10, 2));
        QFile note(Path(QStringLiteral("test.fdb.opt")));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
        note.write(c.note.toUtf8());
        note.close();
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'a', 'b', 'c'}));
        // The note goes in every case, even when the name in it is refused, so a later open does
        // not meet it again.
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("test.fdb.opt"))));
        EXPECT_EQ(QFile::exists(c.file), !c.removed);
        EXPECT_EQ(QFile::exists(c.file + QStringLiteral(".idx")), !c.removed);
    }
}
