#include "BlobDBTestSupport.h"
#include "TQCompressor.h"
#include "qdlblobdb.h"

#include <QFile>

using namespace BlobDBTest;

// Files written by an earlier version of the database, kept as fixtures (each a u32
// length and a zlib stream of the file): they open and read back exactly, and a journal
// that version left behind when it was stopped inside a growth is replayed.
//   golden.fdb        flags 1; (1,1) 5000 bytes of runs, replaced by 200 plain bytes;
//                     (1,2) 300 plain bytes with 50 % reserve, removed; (2,7) 40 plain
//                     bytes; (2,8) 900 bytes of runs
//   resize-killed.*   the same file, stopped after the header write of the growth that a
//                     Set of 3,000,000 random bytes under (3,1) needed

namespace {

Bytes Fixture(const char* name) {
    QFile file(QStringLiteral(TAVORA_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray packed = file.readAll();
    if (packed.size() < 4)
        return {};
    Bytes length(packed.begin(), packed.begin() + 4);
    Bytes out(U32(length, 0));
    uint32_t size = uint32_t(out.size());
    if (CTQCompressor::UnCompressBuffer(packed.constData() + 4, uint32_t(packed.size() - 4),
                                        out.data(), size) != CTQCompressor::Ok ||
        size != out.size())
        return {};
    return out;
}

Bytes Plain(size_t n, uint32_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t((i * 131 + seed * 17) ^ (i >> 3));
    return b;
}

Bytes Runs(size_t n, uint32_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i / 50);
    return b;
}

class CBlobDBGoldenTest : public BlobDBFixture {
protected:
    void ExpectGoldenRecords(CQDLBlobDB& db) {
        EXPECT_EQ(GetRecord(db, K(1, 1)), Plain(200, 4));
        EXPECT_FALSE(db.HasRecord(K(1, 2)));
        EXPECT_EQ(GetRecord(db, K(2, 7)), Plain(40, 3));
        EXPECT_EQ(GetRecord(db, K(2, 8)), Runs(900, 5));
        EXPECT_FALSE(db.HasRecord(K(3, 1)));
        uint32_t count = 0;
        db.GetNumberOfRecords(0, count);
        EXPECT_EQ(count, 3u);
        CTQFile report;
        report.Create(Path(QStringLiteral("report.txt")), false, 0);
        uint32_t errors = 0;
        EXPECT_EQ(db.SelfTest(&report, errors, nullptr, 0), 10001u);
        EXPECT_EQ(errors, 0u);
    }
};

} // namespace

TEST_F(CBlobDBGoldenTest, AFileOfTheEarlierVersionOpensAndTakesNewRecords) {
    const Bytes golden = Fixture("golden.fdb.z");
    ASSERT_FALSE(golden.empty());
    WriteFile(Path(), golden);
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), true), 10001u);
        EXPECT_EQ(db.GetFlags(), 1u);
        CQDLBlobDB::SStats stats;
        ASSERT_EQ(db.GetStats(stats), 10001u);
        EXPECT_EQ(stats.Sets, 5u);
        EXPECT_EQ(stats.Removes, 1u);
        ExpectGoldenRecords(db);
    }
    // The removed record's 450 bytes serve a record of 400 stored bytes again.
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    ASSERT_EQ(db.Set(K(1, 3), Plain(400, 8).data(), 400, 0), 10001u);
    uint32_t allocated = 0;
    ASSERT_EQ(db.GetAllocatedSize(K(1, 3), allocated), 10001u);
    EXPECT_EQ(allocated, 450u);
    ASSERT_EQ(db.Close(), 10001u);
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_EQ(GetRecord(db, K(1, 3)), Plain(400, 8));
    EXPECT_EQ(GetRecord(db, K(1, 1)), Plain(200, 4));
}

TEST_F(CBlobDBGoldenTest, AJournalOfTheEarlierVersionIsReplayed) {
    const Bytes golden = Fixture("golden.fdb.z");
    const Bytes killed = Fixture("resize-killed.fdb.z");
    const Bytes journal = Fixture("resize-killed.fdb.jou.z");
    ASSERT_FALSE(golden.empty() || killed.empty() || journal.empty());
    ASSERT_NE(killed, golden);
    WriteFile(Path(), killed);
    WriteFile(Path() + QStringLiteral(".jou"), journal);
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".jou")));
        ExpectGoldenRecords(db);
    }
    // The growth is undone whole: the file is the one before it, byte for byte.
    EXPECT_EQ(ReadFile(Path()), golden);
}
