/*
 * Checks CQDLBlobDB through its public calls and, beside that, through the bytes it leaves in the
 * file. A test creates a database, sets, replaces or removes records, then reads the file back and
 * compares fixed offsets or the index slot that FindSlot returns, and often reopens the file to
 * show that nothing lived only in memory. The tests share a layout: a 98-byte header with its
 * checksum, records from byte 102, and the index behind them. A database that is open for writing
 * must be closed or destroyed before another object can open it for writing, which is why many
 * tests use inner scopes.
 */
#include "qdlblobdb.h"
#include "BlobDBTestSupport.h"
#include "JournalFile.h"

#include <QFile>

using namespace BlobDBTest;

namespace {
class CQDLBlobDBTest : public BlobDBFixture {};

// Where the index lies after the first Set. In an empty file it starts at 102, and the first
// record moves it up by 2153184 bytes, which leaves that much room for records before it has to
// move again.
constexpr uint64_t kFirstIndexOfs = 102 + 2153184;
} // namespace

TEST_F(CQDLBlobDBTest, NewFileIsHeaderChecksumAndTagOnly) {
    struct Case {
        uint32_t flags;
        uint32_t crc;
    };
    // The two checksums differ because the flags lie within the bytes that the checksum covers.
    for (const Case c : {Case{0, 0x9711B457}, Case{1, 0xF22C2C75}}) {
        SCOPED_TRACE(c.flags);
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), c.flags), 10001u);
        const Bytes file = ReadFile(Path());
        // 98 bytes of header, 4 of checksum and 4 of index tag. An empty database has no index
        // page yet.
        ASSERT_EQ(file.size(), 106u);
        EXPECT_EQ(std::memcmp(file.data(), "QDLBDB\0\0", 8), 0);
        EXPECT_EQ(U16(file, 8), 768);
        EXPECT_EQ(U64(file, 10), 102u);
        EXPECT_EQ(U64(file, 18), 102u);
        EXPECT_EQ(U32(file, 26), 0u);
        EXPECT_EQ(U32(file, 30), c.flags);
        // The statistics occupy this range, Allocs at 34 and Sets at 46 among them, and a new file
        // starts them at zero.
        for (size_t i = 34; i < 98; ++i)
            EXPECT_EQ(file[i], 0) << i;
        EXPECT_EQ(U32(file, 98), c.crc);
        EXPECT_EQ(std::memcmp(file.data() + 102, "INDX", 4), 0);
        EXPECT_EQ(db.GetFlags(), c.flags);
    }
}

TEST_F(CQDLBlobDBTest, CloseDoesNotWriteHeader) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    const Bytes before = ReadFile(Path());
    uint8_t dummy = 0;
    // A Get that finds nothing still raises the Gets counter. The file must stay the same after
    // Close, so Close does not save that change.
    EXPECT_EQ(db.Get(K(1, 1), &dummy), 10020u);
    EXPECT_EQ(db.Remove(K(1, 1)), 10020u);
    EXPECT_EQ(db.Close(), 10001u);
    EXPECT_EQ(ReadFile(Path()), before);
    // Closing a database that is already closed counts as success.
    EXPECT_EQ(db.Close(), 10001u);
}

TEST_F(CQDLBlobDBTest, FirstSetAppendsPageGrowsAndWritesRecordAt102) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    const Bytes data = Random(10);
    ASSERT_EQ(db.Set(K(3, 9), data.data(), 10, 0), 10001u);
    const Bytes file = ReadFile(Path());
    EXPECT_EQ(U64(file, 18), kFirstIndexOfs);
    // The next record goes to 102 + 23 + 10 = 135, right behind the header and data of this one.
    EXPECT_EQ(U64(file, 10), 102u + 23 + 10);
    EXPECT_EQ(U32(file, 26), 1u);
    EXPECT_EQ(U32(file, 34), 1u); // Allocs
    EXPECT_EQ(U32(file, 46), 1u); // Sets
    // A page takes 56028 bytes: a head of 28 and 2000 slots of 28 each. The file ends with the
    // last page.
    ASSERT_EQ(file.size(), kFirstIndexOfs + 4 + 56028);
    EXPECT_EQ(std::memcmp(file.data() + kFirstIndexOfs, "INDX", 4), 0);
    EXPECT_EQ(std::memcmp(file.data() + kFirstIndexOfs + 4, "IPAG\0\0\0\0", 8), 0);
    // Record header at 102: magic, used, key, alloc, size, stored size, then the data.
    const uint8_t header[23] = {0x21, 0x6E, 1, 3,  0, 0, 0, 9,  0, 0, 0, 10,
                                0,    0,    0, 10, 0, 0, 0, 10, 0, 0, 0};
    EXPECT_EQ(std::memcmp(file.data() + 102, header, 23), 0);
    EXPECT_EQ(std::memcmp(file.data() + 125, data.data(), 10), 0);
    // The room between the last record and the index is filled with zeros.
    for (size_t i = 135; i < kFirstIndexOfs; ++i)
        ASSERT_EQ(file[i], 0) << i;
    const StoredSlot slot = FindSlot(file, K(3, 9));
    ASSERT_TRUE(slot.found);
    // Slots count from 1. Slot n starts n * 28 bytes into its page, because the head takes the
    // first 28.
    EXPECT_EQ(slot.slot, 1u);
    EXPECT_EQ(slot.offset, 102u);
    // The header carries the checksum of its own 98 bytes.
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_EQ(GetRecord(db, K(3, 9)), data);
}

TEST_F(CQDLBlobDBTest, RecordsReadBackWithAndWithoutCompression) {
    // The sizes sit around the limit of 64 bytes below which nothing is compressed, and reach from
    // an empty record to 200000 bytes.
    const std::vector<size_t> sizes = {0, 1, 63, 64, 65, 1601, 70000, 200000};
    for (uint32_t flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        const QString path = Path(QStringLiteral("rt%1.fdb").arg(flags));
        {
            CQDLBlobDB db;
            ASSERT_EQ(db.Create(path, flags), 10001u);
            // The id counts the sizes, so the loop that reads has to walk them in the same order
            // to meet the same keys. It also seeds the random bytes, which makes them repeatable
            // for the comparison.
            uint32_t oid = 1;
            for (size_t n : sizes) {
                ASSERT_EQ(db.Set(K(1, oid), Compressible(n).data(), uint32_t(n), 0), 10001u);
                ASSERT_EQ(db.Set(K(2, oid), Random(n, oid).data(), uint32_t(n), 0), 10001u);
                ++oid;
            }
        }
        // The database that wrote the file is gone by now, so everything below comes from the
        // file.
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(path, true), 10001u);
        const Bytes file = ReadFile(path);
        uint32_t oid = 1;
        for (size_t n : sizes) {
            SCOPED_TRACE(n);
            EXPECT_EQ(GetRecord(db, K(1, oid)), Compressible(n));
            EXPECT_EQ(GetRecord(db, K(2, oid)), Random(n, oid));
            const StoredSlot slot = FindSlot(file, K(1, oid));
            ASSERT_TRUE(slot.found);
            EXPECT_EQ(slot.size, n);
            // Below 64 bytes, and in a file without the flag, records are stored plain.
            if (flags == 0 || n < 64)
                EXPECT_EQ(slot.cmprSize, n);
            else
                EXPECT_LT(slot.cmprSize, n);
            EXPECT_EQ(FindSlot(file, K(2, oid)).cmprSize, n); // random bytes do not shrink
            ++oid;
        }
    }
}

TEST_F(CQDLBlobDBTest, ReserveIsComputedInDoublePrecision) {
    struct Case {
        uint32_t size, reserve, alloc;
    };
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    uint32_t oid = 1;
    // The reserve is a percentage added to the size, and the result is cut, not rounded: 7 bytes
    // with 50 give 10.5 and so 10, and 33 bytes with 33 give 43.89 and so 43.
    for (const Case c : {Case{10, 50, 15}, Case{100, 50, 150}, Case{7, 50, 10}, Case{3, 0, 3},
                         Case{0, 50, 0}, Case{33, 33, 43}}) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(db.Set(K(1, oid), Random(c.size).data(), c.size, c.reserve), 10001u);
        uint32_t alloc = 0;
        EXPECT_EQ(db.GetAllocatedSize(K(1, oid), alloc), 10001u);
        EXPECT_EQ(alloc, c.alloc);
        ++oid;
    }
}

// A freed allocation is taken for a record when it is at most 1.3 times the record's
// stored length; otherwise the last pass takes the first free slot that holds it.
TEST_F(CQDLBlobDBTest, FreedSlotWithinOnePointThreeIsTakenFirst) {
    struct Case {
        uint32_t tight;
        bool tightTaken;
    };
    // The new record has 100 bytes, so the limit is 130. A free slot of 130 is taken although the
    // free slot of 300 comes before it; a slot of 131 is over the limit, and the 300 bytes of slot
    // 1 are used instead.
    for (const Case c : {Case{130, true}, Case{131, false}}) {
        SCOPED_TRACE(c.tight);
        const QString path = Path(QStringLiteral("slot%1.fdb").arg(c.tight));
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(path, 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 1), Random(300).data(), 300, 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 2), Random(c.tight).data(), c.tight, 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 3), Random(5).data(), 5, 0), 10001u);
        ASSERT_EQ(db.Remove(K(1, 1)), 10001u);
        ASSERT_EQ(db.Remove(K(1, 2)), 10001u);
        // Read after the removals, so that the difference below comes from the one Set that reuses
        // a slot.
        CQDLBlobDB::SStats before;
        ASSERT_EQ(db.GetStats(before), 10001u);
        ASSERT_EQ(db.Set(K(1, 4), Random(100).data(), 100, 0), 10001u);
        const StoredSlot slot = FindSlot(ReadFile(path), K(1, 4));
        ASSERT_TRUE(slot.found);
        EXPECT_EQ(slot.slot, c.tightTaken ? 2u : 1u);
        EXPECT_EQ(slot.alloc, c.tightTaken ? c.tight : 300u);
        // The second record starts behind the header and the 300 bytes of the first, at 425. Reuse
        // keeps the offset and the full allocation of the slot, even where the record is shorter.
        EXPECT_EQ(slot.offset, c.tightTaken ? 102u + 23 + 300 : 102u);
        CQDLBlobDB::SStats after;
        ASSERT_EQ(db.GetStats(after), 10001u);
        EXPECT_EQ(after.ReAllocs, before.ReAllocs + 1);
        EXPECT_EQ(GetRecord(db, K(1, 4)), Random(100));
    }
}

TEST_F(CQDLBlobDBTest, ReplacementGoesElsewhereAndFreesTheOldRecord) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    ASSERT_EQ(db.Set(K(5, 5), Random(100, 1).data(), 100, 50), 10001u);
    ASSERT_EQ(db.Set(K(5, 5), Random(100, 2).data(), 100, 50), 10001u);
    Bytes file = ReadFile(Path());
    const StoredSlot slot = FindSlot(file, K(5, 5));
    ASSERT_TRUE(slot.found);
    // The old record still held the place at 102 when the new one was stored, so the new one has
    // to lie elsewhere.
    EXPECT_NE(slot.offset, 102u);
    // The old record keeps its magic and allocation; the rest of its header is zero.
    const uint8_t freed[23] = {0x21, 0x6E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 150,
                               0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(file.data() + 102, freed, 23), 0);
    uint32_t count = 0;
    ASSERT_EQ(db.GetNumberOfRecords(5, count), 10001u);
    // The replaced record must not be counted beside its successor.
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(GetRecord(db, K(5, 5)), Random(100, 2));

    // The freed 150 bytes serve a record of 120 (150 <= 1.3 x 120).
    ASSERT_EQ(db.Set(K(5, 6), Random(120).data(), 120, 0), 10001u);
    file = ReadFile(Path());
    EXPECT_EQ(FindSlot(file, K(5, 6)).offset, 102u);
    EXPECT_EQ(FindSlot(file, K(5, 6)).alloc, 150u);
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), true), 10001u);
    EXPECT_EQ(GetRecord(db, K(5, 5)), Random(100, 2));
    EXPECT_EQ(GetRecord(db, K(5, 6)), Random(120));
}

TEST_F(CQDLBlobDBTest, ReplacementThatGrowsTheFileFreesTheOldSlotWhereTheIndexNowIs) {
    // The new record does not fit before the index, so the index moves while the old
    // slot is still to be freed: the slot must be freed at its new place, and nothing
    // may land inside the new record.
    const Bytes big = Random(3000000, 9);
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    ASSERT_EQ(db.Set(K(4, 1), Random(100, 1).data(), 100, 0), 10001u);
    // 3000000 bytes are more than the 2153184 between the start of the data and the index, so this
    // Set has to move the index.
    ASSERT_EQ(db.Set(K(4, 1), big.data(), uint32_t(big.size()), 0), 10001u);
    EXPECT_EQ(GetRecord(db, K(4, 1)), big);
    ASSERT_EQ(db.Close(), 10001u);

    const Bytes file = ReadFile(Path());
    ASSERT_GT(U64(file, 18), kFirstIndexOfs);
    uint32_t inUse = 0;
    // A slot whose first two bytes are not zero counts as in use. A slot that was freed at the old
    // place of the index would still show up here and make the sum 2.
    for (uint32_t n = 1; n <= 2000; ++n)
        inUse += U16(file, U64(file, 18) + 4 + n * 28) != 0 ? 1 : 0;
    EXPECT_EQ(inUse, 1u);
    ASSERT_EQ(db.Open(Path(), true), 10001u);
    EXPECT_EQ(GetRecord(db, K(4, 1)), big);
}

TEST_F(CQDLBlobDBTest, AbsentKeysAnswer10020AndCountGets) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 1), 10001u);
    ASSERT_EQ(db.Set(K(1, 1), Random(10).data(), 10, 0), 10001u);
    ASSERT_EQ(db.Set(K(1, 2), Random(20).data(), 20, 0), 10001u);
    uint8_t buffer[64];
    EXPECT_EQ(db.Get(K(1, 3), buffer), 10020u);
    EXPECT_EQ(db.Get(K(1, 1), buffer), 10001u);
    CQDLBlobDB::SStats stats;
    ASSERT_EQ(db.GetStats(stats), 10001u);
    // The miss on 1.3 and the hit on 1.1 count alike.
    EXPECT_EQ(stats.Gets, 2u);
    EXPECT_EQ(stats.Sets, 2u);

    uint32_t size = 0;
    EXPECT_EQ(db.GetSize(K(1, 3), size), 10020u);
    uint32_t total = 0;
    // The absent key decides the code, but the sizes of the others are still added up: 10 + 20 =
    // 30.
    EXPECT_EQ(db.GetSize({K(1, 1), K(1, 3), K(1, 2)}, total), 10020u);
    EXPECT_EQ(total, 30u);
    // An empty list succeeds and sets the total back to 0 from the 30 of the call before.
    EXPECT_EQ(db.GetSize(std::vector<Key>{}, total), 10001u);
    EXPECT_EQ(total, 0u);

    // Several records come back one after the other.
    EXPECT_EQ(db.Get({K(1, 2), K(1, 1)}, buffer), 10001u);
    Bytes both = Random(20);
    const Bytes first = Random(10);
    both.insert(both.end(), first.begin(), first.end());
    EXPECT_EQ(std::memcmp(buffer, both.data(), 30), 0);
    EXPECT_EQ(db.Get({K(1, 2), K(9, 9)}, buffer), 10020u);

    // A free slot has a key of zeros, so a zero selector or id must not be taken for a record.
    EXPECT_FALSE(db.HasRecord(K(0, 1)));
    EXPECT_FALSE(db.HasRecord(K(1, 0)));
    EXPECT_TRUE(db.HasRecord(K(1, 2)));
}

TEST_F(CQDLBlobDBTest, CountsRecordsPerSelectorAndInAll) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    for (uint32_t oid = 1; oid <= 3; ++oid)
        ASSERT_EQ(db.Set(K(7, oid), &oid, 4, 0), 10001u);
    ASSERT_EQ(db.Set(K(8, 1), "x", 1, 0), 10001u);
    ASSERT_EQ(db.Remove(K(7, 2)), 10001u);
    uint32_t count = 0;
    db.GetNumberOfRecords(7, count);
    EXPECT_EQ(count, 2u);
    // Selector 0 asks for all records: two are left of selector 7 and one of selector 8.
    db.GetNumberOfRecords(0, count);
    EXPECT_EQ(count, 3u);
    // An unknown selector sets the count to 0; the 3 from the call before must not stay.
    db.GetNumberOfRecords(99, count);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    db.GetNumberOfRecords(0, count);
    EXPECT_EQ(count, 3u);
    EXPECT_FALSE(db.HasRecord(K(7, 2)));
}

TEST_F(CQDLBlobDBTest, RemovedAllocationIsReusedForAFittingRecord) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    ASSERT_EQ(db.Set(K(1, 1), Random(130).data(), 130, 0), 10001u);
    ASSERT_EQ(db.Set(K(1, 2), Random(40).data(), 40, 0), 10001u);
    ASSERT_EQ(db.Remove(K(1, 1)), 10001u);
    Bytes file = ReadFile(Path());
    EXPECT_EQ(file[104], 0); // the freed record header says not used
    // A free slot is found by its zero key. It keeps its offset and allocation, which is what lets
    // a later record move in.
    const StoredSlot freedSlot = FindSlot(file, K(0, 0));
    EXPECT_EQ(freedSlot.alloc, 130u);
    EXPECT_EQ(freedSlot.offset, 102u);

    // 110 bytes allow up to 1.3 x 110 = 143, so the freed 130 bytes fit.
    ASSERT_EQ(db.Set(K(1, 3), Random(110).data(), 110, 0), 10001u);
    CQDLBlobDB::SStats stats;
    db.GetStats(stats);
    EXPECT_EQ(stats.ReAllocs, 1u);
    EXPECT_EQ(stats.Removes, 1u);
    file = ReadFile(Path());
    EXPECT_EQ(FindSlot(file, K(1, 3)).offset, 102u);
    EXPECT_EQ(GetRecord(db, K(1, 3)), Random(110));
    // The key went with the first removal, and its slot now belongs to 1.3, which this call must
    // not touch.
    EXPECT_EQ(db.Remove(K(1, 1)), 10020u);
}

TEST_F(CQDLBlobDBTest, FullPageAppendsAnotherAtTheEnd) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    // A page holds 2000 records, so the last of these needs a second one.
    for (uint32_t oid = 1; oid <= 2001; ++oid)
        ASSERT_EQ(db.Set(K(2, oid), &oid, 4, 0), 10001u);
    const Bytes file = ReadFile(Path());
    const uint64_t indexOfs = U64(file, 18);
    EXPECT_EQ(U32(file, 26), 2u);
    EXPECT_EQ(file.size(), indexOfs + 4 + 2 * 56028);
    // The second page follows the first directly and carries the number 1 behind its tag; pages
    // count from 0, unlike slots.
    EXPECT_EQ(std::memcmp(file.data() + indexOfs + 4 + 56028, "IPAG\1\0\0\0", 8), 0);
    const StoredSlot last = FindSlot(file, K(2, 2001));
    EXPECT_EQ(last.page, 1u);
    EXPECT_EQ(last.slot, 1u);
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    // The first and last record of page 0 and the only one of page 1.
    for (uint32_t oid : {1u, 2000u, 2001u}) {
        uint32_t value = 0;
        ASSERT_EQ(db.Get(K(2, oid), &value), 10001u);
        EXPECT_EQ(value, oid);
    }
}

TEST_F(CQDLBlobDBTest, SecondReadWriteOpenIsASharingViolation) {
    CQDLBlobDB first;
    ASSERT_EQ(first.Create(Path(), 0), 10001u);
    CQDLBlobDB second;
    // The lock must hold after Create as well as after Open, so both are tried. The last line
    // shows that the failed attempts leave nothing behind that blocks a later open.
    EXPECT_EQ(second.Open(Path(), false), 10211u);
    EXPECT_FALSE(second.IsOpen());
    ASSERT_EQ(first.Close(), 10001u);
    ASSERT_EQ(first.Open(Path(), false), 10001u);
    EXPECT_EQ(second.Open(Path(), false), 10211u);
    ASSERT_EQ(first.Close(), 10001u);
    EXPECT_EQ(second.Open(Path(), false), 10001u);
}

TEST_F(CQDLBlobDBTest, ReadOnlyRefusesWritesAndKeepsTheFile) {
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 1), "abc", 3, 0), 10001u);
    }
    const Bytes before = ReadFile(Path());
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), true), 10001u);
    EXPECT_TRUE(db.IsReadOnly());
    EXPECT_EQ(db.Set(K(1, 2), "xyz", 3, 0), 10208u);
    EXPECT_EQ(db.Remove(K(1, 1)), 10208u);
    EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'a', 'b', 'c'}));
    // A refused Set must not leave its key in the index in memory either.
    EXPECT_FALSE(db.HasRecord(K(1, 2)));
    ASSERT_EQ(db.Close(), 10001u);
    EXPECT_EQ(ReadFile(Path()), before);
}

// Damage is reported with its code; a damaged blob database is repaired from its data
// area and stays open with every record, while a file that is no blob database is never
// touched and stays closed.
TEST_F(CQDLBlobDBTest, DamageIsReportedAndRepairedUnlessTheMagicIsWrong) {
    const Bytes record = Random(50);
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
        ASSERT_EQ(db.Set(K(1, 1), record.data(), 50, 0), 10001u);
    }
    const Bytes good = ReadFile(Path());
    const uint64_t page0 = U64(good, 18) + 4;
    const uint64_t slot1 = page0 + 28;
    // One kind of damage: value is written over the four bytes at position at, and code is what
    // Open must return for it.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        uint32_t code;
    };
    const Case cases[] = {
        {"header checksum", 98, 0x12345678, 17000},
        {"magic", 0, 0x4C444C51, 17003}, // "QLDL" with a checksum that no longer fits
        {"page number", size_t(page0 + 4), 1, 17002},
        {"page tag", size_t(page0), 0x58585858, 17002},
        {"record beyond the end", size_t(slot1 + 8), 0x7FFFFFF0, 17002},
        {"stored length beyond the end", size_t(slot1 + 24), 0x7FFFFFF0, 17002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        Put32(bad, c.at, c.value);
        // With the length alone raised, it would exceed the allocation. Raising both leaves the
        // reach past the end of the file as the thing that is wrong.
        if (c.at == size_t(slot1 + 24))
            Put32(bad, size_t(slot1 + 16), c.value); // alloc grows with it
        WriteFile(Path(), bad);
        CQDLBlobDB db;
        EXPECT_EQ(db.Open(Path(), false), c.code);
        // The magic is judged before the checksum, since both are wrong here and the answer is
        // 17003, not 17000.
        if (c.code == 17003) {
            EXPECT_FALSE(db.IsOpen());
            EXPECT_EQ(db.Set(K(1, 2), "x", 1, 0), 17004u);
            EXPECT_EQ(ReadFile(Path()), bad);
            continue;
        }
        // Open returns an error code and still leaves a usable database, so a caller has to ask
        // IsOpen and not judge by the code alone.
        ASSERT_TRUE(db.IsOpen());
        Bytes back(50);
        EXPECT_EQ(db.Get(K(1, 1), back.data()), 10001u);
        EXPECT_EQ(back, record);
        EXPECT_EQ(db.Set(K(1, 2), "x", 1, 0), 10001u);
    }
}

TEST_F(CQDLBlobDBTest, CacheServesRecordsUntilTheyChange) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 1), 10001u);
    db.EnableCaching(true, 0, false);
    db.EnableSelectorCache(4, true);
    EXPECT_TRUE(db.CachingEnabled());
    ASSERT_EQ(db.Set(K(4, 1), Compressible(500).data(), 500, 0), 10001u);
    ASSERT_EQ(db.Set(K(5, 1), Compressible(500, 3).data(), 500, 0), 10001u);
    // Reading 4.1 twice lets a cached copy answer. The replacement below differs in length and
    // content, so a copy that outlived the Set would fail the comparison.
    EXPECT_EQ(GetRecord(db, K(4, 1)), Compressible(500));
    EXPECT_EQ(GetRecord(db, K(4, 1)), Compressible(500));
    EXPECT_EQ(GetRecord(db, K(5, 1)), Compressible(500, 3));
    ASSERT_EQ(db.Set(K(4, 1), Compressible(300, 9).data(), 300, 0), 10001u);
    EXPECT_EQ(GetRecord(db, K(4, 1)), Compressible(300, 9));
    // With the caches released and caching for the selector switched off, the record must still
    // read the same.
    db.ReleaseCaches();
    db.EnableSelectorCache(4, false);
    EXPECT_EQ(GetRecord(db, K(4, 1)), Compressible(300, 9));
}

TEST_F(CQDLBlobDBTest, ClosedDatabaseAnswersWithoutAFile) {
    CQDLBlobDB db;
    CQDLBlobDB::SStats stats;
    EXPECT_EQ(db.GetStats(stats), 17004u);
    EXPECT_EQ(db.GetFlags(), 0u);
    EXPECT_FALSE(db.IsOpen());
    uint32_t size = 0;
    // Without a file GetSize answers like a search that finds nothing, while GetStats and Set
    // report 17004.
    EXPECT_EQ(db.GetSize(K(1, 1), size), 10020u);
    EXPECT_EQ(db.Open(Path(QStringLiteral("missing.fdb")), false), 10201u);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Set(K(1, 1), "x", 1, 0), 17004u);
}

TEST_F(CQDLBlobDBTest, ReadOnlyOpenLeavesAJournalInPlace) {
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
    }
    const QString journal = CJournalFile::GetJournalName(Path());
    Bytes empty(263, 0); // a journal of ours with nothing valid in it
    empty[0] = 0xFF;
    empty[1] = 0xFE;
    empty[2] = 0xFE;
    empty[4] = 1;
    WriteFile(journal, empty);
    CQDLBlobDB db;
    // Reading only must not consume the journal. The open for writing further down deals with it
    // and removes it.
    ASSERT_EQ(db.Open(Path(), true), 10001u);
    EXPECT_TRUE(QFile::exists(journal));
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_FALSE(QFile::exists(journal));
}
