#include "BlobDBTestSupport.h"
#include "CCITT32.h"
#include "JournalFile.h"
#include "qdlblobdb.h"

#include <QFile>

using namespace BlobDBTest;

// Damaged and hostile files: each case shows what a reader did with bytes it trusted.

namespace {
class CBlobDBDamageTest : public BlobDBFixture {
protected:
    // Rewrites the header's checksum after a change, so that only the change is damage.
    static void Reseal(Bytes& file) {
        Put32(file, 98, CCCITT32::CalcBlockCRC(file.data(), 0, 98));
    }
    static void Put64(Bytes& b, size_t at, uint64_t v) {
        Put32(b, at, uint32_t(v));
        Put32(b, at + 4, uint32_t(v >> 32));
    }
    void MakeFile(uint32_t flags, const std::vector<std::pair<Key, Bytes>>& records) {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), flags), 10001u);
        for (const auto& [key, data] : records)
            ASSERT_EQ(db.Set(key, data.data(), uint32_t(data.size()), 0), 10001u);
        ASSERT_EQ(db.Close(), 10001u);
    }
};
} // namespace

// A total beyond 32 bits once wrapped around, and the records were then inflated into
// the small buffer the caller had allocated.
TEST_F(CBlobDBDamageTest, TotalSizeBeyond32BitsIsRefusedAndNothingIsRead) {
    MakeFile(1, {{K(1, 1), Compressible(1 << 20)}});
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    const std::vector<Key> keys(4097, K(1, 1));
    uint32_t total = 1;
    EXPECT_EQ(db.GetSize(keys, total), 10003u);
    EXPECT_EQ(total, 0u);
    Bytes small(16, 0xAA);
    EXPECT_EQ(db.Get(keys, small.data()), 10003u);
    EXPECT_EQ(small, Bytes(16, 0xAA));
    // Below the limit the sum is exact.
    EXPECT_EQ(db.GetSize(std::vector<Key>(4095, K(1, 1)), total), 10001u);
    EXPECT_EQ(total, 4095u << 20);
}

// A compressed slot announcing more than deflate can ever yield made Get allocate what
// the slot said before inflating failed.
TEST_F(CBlobDBDamageTest, CompressedSizeBeyondTheStreamsReachIsDamage) {
    MakeFile(1, {{K(1, 1), Compressible(5000)}, {K(1, 2), Random(100)}});
    const Bytes good = ReadFile(Path());
    const StoredSlot s = FindSlot(good, K(1, 1));
    ASSERT_LT(s.cmprSize, s.size);
    const size_t slotAt = size_t(U64(good, 18) + 4 + s.page * 56028ull + s.slot * 28);
    struct Case {
        uint32_t size;
        uint32_t code;
    };
    for (const Case c : {Case{1032 * s.cmprSize + 64, 10001}, Case{1032 * s.cmprSize + 65, 17002},
                         Case{0xFFFFFFF0, 17002}}) {
        SCOPED_TRACE(c.size);
        Bytes bad = good;
        Put32(bad, slotAt + 20, c.size);
        Put32(bad, size_t(s.offset + 15), c.size);
        WriteFile(Path(), bad);
        CQDLBlobDB db;
        EXPECT_EQ(db.Open(Path(), false), c.code);
        EXPECT_EQ(GetRecord(db, K(1, 2)), Random(100));
        EXPECT_EQ(db.HasRecord(K(1, 1)), c.code == 10001);
    }
}

// Offsets pointing into the header block let the next growth write over the header,
// while Set still reported success.
TEST_F(CBlobDBDamageTest, HeaderOffsetsOutsideTheirPlaceAreRepairedBeforeAnyWrite) {
    MakeFile(0, {{K(1, 1), Random(300, 1)}, {K(1, 2), Random(300, 2)}});
    const Bytes good = ReadFile(Path());
    struct Case {
        const char* what;
        size_t at;
        uint64_t value;
    };
    const Case cases[] = {
        {"DataNext inside the header", 10, 40},
        {"IndexOfs inside the header", 18, 50},
        {"DataNext beyond IndexOfs", 10, U64(good, 18) + 10},
        {"index beyond the file", 18, good.size()},
        {"pages beyond the file", 26, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        if (c.at == 26)
            Put32(bad, c.at, uint32_t(c.value));
        else
            Put64(bad, c.at, c.value);
        Reseal(bad);
        WriteFile(Path(), bad);
        {
            CQDLBlobDB db;
            EXPECT_EQ(db.Open(Path(), false), 17002u);
            ASSERT_TRUE(db.IsOpen());
            EXPECT_EQ(GetRecord(db, K(1, 1)), Random(300, 1));
            const Bytes big = Random(3000000, 9);
            ASSERT_EQ(db.Set(K(1, 3), big.data(), uint32_t(big.size()), 0), 10001u);
        }
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        EXPECT_EQ(GetRecord(db, K(1, 2)), Random(300, 2));
        EXPECT_EQ(GetRecord(db, K(1, 3)), Random(3000000, 9));
    }
}

// Get served whatever bytes a slot pointed at: a freed record, another key's record, or
// a record of other lengths.
TEST_F(CBlobDBDamageTest, GetRefusesARecordWhoseHeaderDisagreesWithItsSlot) {
    MakeFile(1, {{K(1, 1), Compressible(500)}, {K(1, 2), Random(40)}});
    const Bytes good = ReadFile(Path());
    const StoredSlot s = FindSlot(good, K(1, 1));
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"magic", size_t(s.offset), 0x20},
        {"freed", size_t(s.offset + 2), 0},
        {"other key", size_t(s.offset + 7), 9},
        {"other size", size_t(s.offset + 15), 1},
        {"other stored size", size_t(s.offset + 19), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        bad[c.at] = c.value;
        WriteFile(Path(), bad);
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), true), 10001u);
        uint32_t code = 0;
        GetRecord(db, K(1, 1), &code);
        EXPECT_EQ(code, 17002u);
        EXPECT_EQ(GetRecord(db, K(1, 2)), Random(40));
    }
}

// A 317-byte journal naming an offset far beyond the database grew it to a terabyte.
TEST_F(CBlobDBDamageTest, JournalNamingRangesOutsideTheDatabaseIsSetAside) {
    MakeFile(0, {{K(1, 1), Random(64)}});
    const Bytes good = ReadFile(Path());
    const QString journal = CJournalFile::GetJournalName(Path());
    for (const uint64_t offset : {uint64_t(1) << 40, uint64_t(good.size()) - 2}) {
        SCOPED_TRACE(offset);
        Bytes j(263, 0);
        Put32(j, 0, 0x00FEFEFF);
        j[4] = 1;
        j[6] = 1;
        Bytes head(49, 0);
        Put32(head, 0, 0x44332211);
        Put64(head, 4, offset);
        Put32(head, 12, 5);
        head[16] = 1;
        j.insert(j.end(), head.begin(), head.end());
        j.insert(j.end(), 5, 0xEE);
        WriteFile(journal, j);
        CQDLBlobDB db;
        EXPECT_EQ(db.Open(Path(), false), 10001u);
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(ReadFile(journal + QStringLiteral(".bad")), j);
        EXPECT_EQ(GetRecord(db, K(1, 1)), Random(64));
        ASSERT_EQ(db.Close(), 10001u);
        EXPECT_EQ(ReadFile(Path()), good);
        QFile::remove(journal + QStringLiteral(".bad"));
    }
}

// What a stopped write left under the old write order: a replacement whose old slot and
// record were never freed (the key in two slots; a reopen served whichever came first),
// and a header whose DataNext stayed short of the last record (the next record went over
// it). Both are damage: the open repairs the file, which then keeps every record and
// takes new ones without losing any.
TEST_F(CBlobDBDamageTest, AKeyInTwoSlotsAndDataNextShortOfTheLastRecordAreRepaired) {
    MakeFile(0, {{K(1, 1), Random(300, 1)}, {K(1, 2), Random(300, 2)}});
    const Bytes before = ReadFile(Path());
    const StoredSlot old = FindSlot(before, K(1, 1));
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        ASSERT_EQ(db.Set(K(1, 1), Random(300, 3).data(), 300, 0), 10001u);
    }
    Bytes twoSlots = ReadFile(Path());
    const size_t oldSlotAt = size_t(U64(before, 18) + 4 + old.page * 56028ull + old.slot * 28);
    std::copy_n(before.begin() + ptrdiff_t(oldSlotAt), 28, twoSlots.begin() + ptrdiff_t(oldSlotAt));
    std::copy_n(before.begin() + ptrdiff_t(old.offset), 23,
                twoSlots.begin() + ptrdiff_t(old.offset));

    Bytes shortDataNext = before;
    Put64(shortDataNext, 10, FindSlot(before, K(1, 2)).offset);
    Reseal(shortDataNext);

    struct Case {
        const char* what;
        const Bytes* file;
        std::vector<Bytes> firstRecord; // what K(1, 1) may hold afterwards
    };
    const Case cases[] = {
        {"key in two slots", &twoSlots, {Random(300, 1), Random(300, 3)}},
        {"DataNext short of the last record", &shortDataNext, {Random(300, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path(), *c.file);
        {
            CQDLBlobDB db;
            EXPECT_EQ(db.Open(Path(), false), 17002u);
            ASSERT_TRUE(db.IsOpen());
            const Bytes big = Random(3000, 9);
            ASSERT_EQ(db.Set(K(1, 3), big.data(), uint32_t(big.size()), 0), 10001u);
        }
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        uint32_t count = 0;
        db.GetNumberOfRecords(1, count);
        EXPECT_EQ(count, 3u);
        const Bytes first = GetRecord(db, K(1, 1));
        EXPECT_NE(std::find(c.firstRecord.begin(), c.firstRecord.end(), first), c.firstRecord.end());
        EXPECT_EQ(GetRecord(db, K(1, 2)), Random(300, 2));
        EXPECT_EQ(GetRecord(db, K(1, 3)), Random(3000, 9));
        CTQFile report;
        report.Create(Path(QStringLiteral("report.txt")), false, 0);
        uint32_t errors = 0;
        EXPECT_EQ(db.SelfTest(&report, errors, nullptr, 0), 10001u);
        EXPECT_EQ(errors, 0u);
    }
}
