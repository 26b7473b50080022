/*
 * Runs CTQBlobStore against the table tqblobs of a real database. The fixture attaches the store
 * with recreation, so a test begins with an empty table. A test then writes through the store and
 * reads the result back into a blob, a memory file or a plain buffer, and looks at the columns
 * flags and bdata by SQL where the stored form matters. Damage, triggers and foreign rows go in
 * through m_db, the connection the store is attached to, so the store is not told of them.
 * Payloads are computed from fixed seeds, which makes a failing case repeat exactly.
 */
#include "TQBlobStore.h"
#include "ByteMutations.h"
#include "KSBlob.h"
#include "OleDateTime.h"
#include "SQLTestSupport.h"
#include "SQLiteTransaction.h"
#include "TQChunkCompressor.h"
#include "TQMemFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

// The compressible form cycles through 0 to 6, so 256 bytes are 36 full cycles and 4 bytes more;
// the seed plays no part in it. The other form takes the low byte of each generator output, and
// since the standard fixes the sequence of mt19937, equal size and seed give equal bytes on every
// platform.
std::vector<unsigned char> Bytes(uint32_t size, bool compressible, unsigned seed = 1) {
    std::vector<unsigned char> bytes(size);
    std::mt19937 random(seed);
    for (uint32_t i = 0; i < size; ++i) {
        bytes[i] = compressible ? static_cast<unsigned char>(i % 7) : random() & 0xFF;
    }
    return bytes;
}

// Copies the bytes out so that one comparison covers both length and content; an empty blob gives
// an empty vector.
std::vector<unsigned char> Content(const KSBlob& blob) {
    return {blob.Buffer(), blob.Buffer() + blob.Size()};
}

std::vector<unsigned char> Content(const CTQMemFile& file) {
    return {file.GetBuffer(), file.GetBuffer() + file.GetFileSize()};
}

} // namespace

// Derived fixture that keeps one store attached to the database of SQLFixture for the length of a
// test.
class CTQBlobStoreTest : public SQLFixture {
protected:
    // The base part has to run first because Attach needs m_db open. A failed ASSERT here makes
    // the test framework skip the test body, so no test runs on an unattached store.
    void SetUp() override {
        SQLFixture::SetUp();
        ASSERT_EQ(m_store.Attach(u"tqblobs"_qs, true, &m_db), SQLITE_OK);
    }
    // Reverse order of SetUp: the store lets go of the connection before the base takes it down.
    void TearDown() override {
        m_store.Close();
        SQLFixture::TearDown();
    }
    // The column text goes into the statement unquoted, so an expression such as "bdata IS NULL"
    // works as well as a name. The value comes back as text, which is why expectations are strings
    // like "1".
    QString Column(const QString& column, uint32_t oid) {
        return Scalar(u"SELECT %1 FROM tqblobs WHERE oid=%2"_qs.arg(column).arg(oid));
    }

    CTQBlobStore m_store;
};

// The flag depends on the request and the size, not on the gain: 255 bytes stay plain although
// compression is asked for, 256 random bytes are marked compressed although they hardly shrink,
// and 4096 bytes stay plain when it is not asked for.
TEST_F(CTQBlobStoreTest, CompressesFrom256BytesWhenAskedAndReadsBackEqual) {
    struct {
        uint32_t size;
        bool compress;
        bool compressible;
        const char16_t* flags;
    } const cases[] = {
        {255, true, true, u"0"},   {256, true, true, u"1"},     {256, true, false, u"1"},
        {4096, false, true, u"0"}, {100000, true, false, u"1"}, {1, true, true, u"0"},
    };
    for (const auto& c : cases) {
        const auto bytes = Bytes(c.size, c.compressible);
        uint32_t oid = 0;
        ASSERT_EQ(m_store.Add(bytes.data(), c.size, oid, c.compress), SQLITE_OK);
        ASSERT_NE(oid, 0u);
        EXPECT_EQ(Column(u"flags"_qs, oid), QString::fromUtf16(c.flags)) << c.size;

        KSBlob blob;
        ASSERT_EQ(m_store.Get(oid, blob), SQLITE_OK);
        EXPECT_EQ(Content(blob), bytes) << c.size;
        CTQMemFile file;
        ASSERT_EQ(m_store.Get(oid, file), SQLITE_OK);
        EXPECT_EQ(Content(file), bytes) << c.size;
        // Starts at -1 so that the 0 below must come from the file: after a read the caller can
        // start at the first byte without seeking.
        int64_t position = -1;
        file.GetFilePosition(position);
        EXPECT_EQ(position, 0);
    }
}

// Covers both ways to write, Add with a key chosen by the store and Set with a given one. Reading
// an empty record succeeds, unlike reading a missing one, which gives SQLITE_NOTFOUND.
TEST_F(CTQBlobStoreTest, EmptyRecordIsStoredAsNull) {
    uint32_t oid = 0;
    ASSERT_EQ(m_store.Add(nullptr, 0, oid, true), SQLITE_OK);
    ASSERT_EQ(m_store.Set(7, nullptr, 0, false), SQLITE_OK);
    for (const uint32_t each : {oid, 7u}) {
        EXPECT_EQ(Column(u"bdata IS NULL"_qs, each), u"1"_qs);
        KSBlob blob;
        // The blob holds three bytes beforehand, so a size of 0 after Get proves that the old
        // content was cleared.
        blob.Create(3, reinterpret_cast<const unsigned char*>("abc"));
        EXPECT_EQ(m_store.Get(each, blob), SQLITE_OK);
        EXPECT_EQ(blob.Size(), 0u);
        CTQMemFile file;
        EXPECT_EQ(m_store.Get(each, file), SQLITE_OK);
        EXPECT_EQ(file.GetFileSize(), 0);
    }
}

TEST_F(CTQBlobStoreTest, TimeStampIsTheLocalTimeInWholeSeconds) {
    const double before = COleDateTime::GetCurrentTime();
    ASSERT_EQ(m_store.Set(1, "x", 1, false), SQLITE_OK);
    double stamp = 0;
    KSBlob blob;
    ASSERT_EQ(m_store.Get(1, blob, &stamp), SQLITE_OK);
    const double after = COleDateTime::GetCurrentTime();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // The stamp counts days, so 86400 turns it into seconds: 45000.5 becomes 3888043200. A double
    // of that size is exact to less than a microsecond, so the tolerance of 1e-3 absorbs rounding
    // but still catches a stamp that carries milliseconds.
    const double seconds = stamp * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}

TEST_F(CTQBlobStoreTest, CallerBufferGetsAtMostItsSize) {
    const auto bytes = Bytes(1000, true);
    ASSERT_EQ(m_store.Set(5, bytes.data(), 1000, true), SQLITE_OK);
    // A buffer shorter than the record is no error: the first 10 of 1000 bytes arrive and the code
    // is still SQLITE_OK.
    std::vector<unsigned char> small(10, 0xEE);
    ASSERT_EQ(m_store.Get(5, small.data(), 10), SQLITE_OK);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), bytes.begin()));
    // The filler 0xEE does not occur in the record, whose bytes are 0 to 6. Finding it at 1000 and
    // at 1009 shows that nothing is written behind the record's end, not even zeros.
    std::vector<unsigned char> large(1010, 0xEE);
    ASSERT_EQ(m_store.Get(5, large.data(), 1010), SQLITE_OK);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), large.begin()));
    EXPECT_EQ(large[1000], 0xEE);
    EXPECT_EQ(large[1009], 0xEE);
}

// A caller may keep its earlier data when the key is unknown, so neither the file nor the buffer
// may be cleared before the row is found. Delete of an unknown key counts as success.
TEST_F(CTQBlobStoreTest, MissingRecordLeavesTheTargetAlone) {
    CTQMemFile file(false, 0, 0);
    file.Write("keep", 4);
    EXPECT_EQ(m_store.Get(42, file), SQLITE_NOTFOUND);
    EXPECT_EQ(file.GetFileSize(), 4);
    EXPECT_EQ(std::memcmp(file.GetBuffer(), "keep", 4), 0);
    unsigned char buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(m_store.Get(42, buffer, 4), SQLITE_NOTFOUND);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(m_store.Delete(42), SQLITE_OK);
}

TEST_F(CTQBlobStoreTest, RecordMuchLargerThanTheWorkBufferComesBackWhole) {
    const auto bytes = Bytes(4 * 1024 * 1024, true);
    ASSERT_EQ(m_store.Set(1, bytes.data(), static_cast<uint32_t>(bytes.size()), true), 0);
    ASSERT_EQ(m_store.Set(2, "small", 5, false), SQLITE_OK);
    KSBlob blob;
    // The small record is read first, so the large one meets a store that has just served a short
    // read, and the same blob must grow from 5 to 4194304 bytes.
    ASSERT_EQ(m_store.Get(2, blob), SQLITE_OK);
    ASSERT_EQ(m_store.Get(1, blob), SQLITE_OK);
    EXPECT_EQ(Content(blob), bytes);
}

// A record written through a chunk compressor again and again as its run grows reads
// back as written, compressed from 256 bytes as any other write.
TEST_F(CTQBlobStoreTest, ChunkCompressedRecordsReadBackEqual) {
    // One compressor serves all rounds and the same row is replaced each time. The sizes rise to
    // 330000 and then fall to 70000, so state kept from a longer run must not leak into a shorter
    // one. The first round, 100 bytes, stays below the limit and is stored plain.
    CTQChunkCompressor compressor;
    for (const uint32_t size : {100u, 300u, 200000u, 330000u, 70000u}) {
        SCOPED_TRACE(size);
        const auto bytes = Bytes(size, true);
        CTQMemFile file(false, 4096, 4096);
        file.Write(bytes.data(), size);
        ASSERT_EQ(m_store.Set(3, file, compressor, 10, size - 10), SQLITE_OK);
        EXPECT_EQ(Column(u"flags"_qs, 3), size < 256 ? u"0"_qs : u"1"_qs);
        CTQMemFile read;
        ASSERT_EQ(m_store.Get(3, read), SQLITE_OK);
        EXPECT_EQ(Content(read), bytes);
    }
}

TEST_F(CTQBlobStoreTest, DamagedCompressedRecordIsReportedAsCorrupt) {
    const auto bytes = Bytes(5000, true);
    ASSERT_EQ(m_store.Set(1, bytes.data(), 5000, true), SQLITE_OK);
    ASSERT_EQ(m_store.Set(2, bytes.data(), 5000, false), SQLITE_OK);
    // Two kinds of damage: row 1 keeps its flag but only its first 20 bytes, and row 2 holds sound
    // plain bytes that the changed flag declares to be compressed.
    ASSERT_EQ(m_db.Execute(u"UPDATE tqblobs SET bdata=substr(bdata,1,20) WHERE oid=1"_qs), 0);
    ASSERT_EQ(m_db.Execute(u"UPDATE tqblobs SET flags=1 WHERE oid=2"_qs), 0);
    for (const uint32_t oid : {1u, 2u}) {
        KSBlob blob;
        blob.Create(3, reinterpret_cast<const unsigned char*>("old"));
        EXPECT_EQ(m_store.Get(oid, blob), SQLITE_CORRUPT) << oid;
        // The three old bytes must survive, so the target may be replaced only after decompression
        // has succeeded.
        EXPECT_EQ(blob.Size(), 3u);
    }
    uint32_t oid = 0;
    KSBlob blob;
    // Iterate answers with a bool, so a damaged first row gives the same false as an empty table.
    EXPECT_FALSE(m_store.Iterate(true, oid, blob));
}

TEST_F(CTQBlobStoreTest, DamagedCompressedBytesEndWithACode) {
    // Compressed rows made by the store, then flipped and cut; every read ends with the
    // record or 11, and the store keeps serving sound rows.
    const std::vector<unsigned char> records[] = {Bytes(256, true), Bytes(5000, true),
                                                  Bytes(300000, true, 3), Bytes(2000, false)};
    // Row 2 is the control: it is never damaged and is read again after each series of bad reads
    // on row 1.
    const auto sound = Bytes(700, true, 9);
    ASSERT_EQ(m_store.Set(2, sound.data(), uint32_t(sound.size()), true), SQLITE_OK);
    uint32_t seed = 1;
    for (const auto& record : records) {
        ASSERT_EQ(m_store.Set(1, record.data(), uint32_t(record.size()), true), SQLITE_OK);
        CTQSQLite::CStatement read(&m_db);
        ASSERT_EQ(read.Prepare(u"SELECT bdata FROM tqblobs WHERE oid=1"_qs), SQLITE_OK);
        ASSERT_EQ(read.Execute(), SQLITE_ROW);
        uint32_t size = 0;
        const auto* bytes = static_cast<const char*>(read.GetBytes(0, size));
        // This constructor copies the bytes, which is needed because SQLite's column pointer
        // becomes invalid once the statement is finalized in the next line.
        const QByteArray valid(bytes, qsizetype(size));
        read.Finalize();
        CTQSQLite::CStatement write(&m_db);
        ASSERT_EQ(write.Prepare(u"UPDATE tqblobs SET bdata=?1, flags=1 WHERE oid=1"_qs), SQLITE_OK);
        for (const QByteArray& damaged : ByteMutations(valid, {}, seed++, 100)) {
            // SQLite refuses to bind to a statement that has been stepped and not reset, so the
            // reset comes before each new value.
            write.Reset();
            write.BindBytes(1, damaged.constData(), uint32_t(damaged.size()));
            ASSERT_EQ(m_db.Execute(write), SQLITE_OK);
            CTQMemFile file;
            const int rc = m_store.Get(1, file);
            // A mutation can still decompress without an error, so SQLITE_OK is accepted and the
            // content is not compared in that case. On failure the fresh file must not even have
            // been opened.
            EXPECT_TRUE(rc == SQLITE_OK || rc == SQLITE_CORRUPT) << rc;
            EXPECT_TRUE(rc == SQLITE_OK || !file.IsOpen()) << "a damaged record stays unread";
        }
        write.Finalize();
        KSBlob blob;
        ASSERT_EQ(m_store.Get(2, blob), SQLITE_OK);
        EXPECT_EQ(Content(blob), sound);
    }
}

// Move leaves row 1 in place just as Copy does, and both replace or create the destination. Row 2
// existed before with other content, row 3 did not.
TEST_F(CTQBlobStoreTest, CopyAndMoveKeepTheSource) {
    const auto bytes = Bytes(300, false);
    ASSERT_EQ(m_store.Set(1, bytes.data(), 300, false), SQLITE_OK);
    ASSERT_EQ(m_store.Set(2, "old", 3, false), SQLITE_OK);
    ASSERT_EQ(m_store.Move(1, 2), SQLITE_OK);
    ASSERT_EQ(m_store.Copy(1, 3), SQLITE_OK);
    for (const uint32_t oid : {1u, 2u, 3u}) {
        KSBlob blob;
        ASSERT_EQ(m_store.Get(oid, blob), SQLITE_OK) << oid;
        EXPECT_EQ(Content(blob), bytes) << oid;
    }
    EXPECT_EQ(Column(u"flags"_qs, 1), u"0"_qs);
    // The destination is written anew rather than copied column by column: 300 bytes reach the
    // compression limit, so row 2 is flagged 1 while its source stays plain.
    EXPECT_EQ(Column(u"flags"_qs, 2), u"1"_qs);
    // With no source row, the existing destination 2 stays and the destination 4 is not created.
    // The level check below makes sure that these early exits leave no transaction open.
    EXPECT_EQ(m_store.Move(9, 2), SQLITE_NOTFOUND);
    EXPECT_EQ(m_store.Copy(9, 4), SQLITE_NOTFOUND);
    EXPECT_TRUE(m_store.HasOid(2));
    EXPECT_FALSE(m_store.HasOid(4));
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
}

// A copy whose COMMIT is refused (here a deferred foreign key broken by a trigger) is
// rolled back: it must be reported, and the OID set must not keep the destination.
TEST_F(CTQBlobStoreTest, RefusedCommitOfCopyOrMoveIsReported) {
    ASSERT_EQ(m_db.Execute(u"PRAGMA foreign_keys = ON"_qs), SQLITE_OK);
    ASSERT_EQ(m_db.Execute(u"CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                           u"CREATE TABLE child (p INTEGER REFERENCES parent (id) "
                           u"DEFERRABLE INITIALLY DEFERRED)"_qs),
              SQLITE_OK);
    ASSERT_EQ(m_store.Set(1, "abc", 3, false), SQLITE_OK);
    // Only key 2 fires the trigger, so row 1 is unaffected. The child row refers to the parent 42,
    // which does not exist; as the key is deferred, the INSERT itself succeeds and the error comes
    // up at COMMIT.
    ASSERT_EQ(m_db.Execute(u"CREATE TRIGGER orphan AFTER INSERT ON tqblobs WHEN NEW.oid = 2 "
                           u"BEGIN INSERT INTO child (p) VALUES (42); END"_qs),
              SQLITE_OK);
    ASSERT_FALSE(m_store.HasOid(2));
    // The mask reduces an extended code to its primary one: a foreign key failure is 787, which is
    // 3 * 256 + 19, and leaves 19, SQLITE_CONSTRAINT.
    EXPECT_EQ(m_store.Copy(1, 2) & 0xFF, SQLITE_CONSTRAINT);
    EXPECT_FALSE(m_store.HasOid(2));
    EXPECT_EQ(m_store.Move(1, 2) & 0xFF, SQLITE_CONSTRAINT);
    EXPECT_FALSE(m_store.HasOid(2));
    EXPECT_EQ(Count(u"tqblobs"_qs), 1);
    // SQLite keeps the transaction open after a COMMIT refused for this reason, so level 0 shows
    // that a rollback really took place.
    EXPECT_EQ(m_db.GetTransactionLevel(), 0);
}

TEST_F(CTQBlobStoreTest, OidSetFollowsTheStoresOwnWrites) {
    uint32_t added = 0;
    ASSERT_EQ(m_store.Add("a", 1, added, false), SQLITE_OK);
    EXPECT_TRUE(m_store.HasOid(added));
    ASSERT_EQ(m_store.Set(100, "b", 1, false), SQLITE_OK);
    ASSERT_EQ(m_store.Add("c", 1, added, false), SQLITE_OK);
    // Add takes the key after the largest one present, so 100 is followed by 101. The first Add
    // met an empty table and got 1, the key deleted next.
    EXPECT_EQ(added, 101u);
    ASSERT_EQ(m_store.Delete(1), SQLITE_OK);
    EXPECT_FALSE(m_store.HasOid(1));
    EXPECT_TRUE(m_store.HasOid(100));
    EXPECT_TRUE(m_store.HasOid(101));
    // Rows written past the store show after the next scan only.
    ASSERT_EQ(m_db.Execute(u"INSERT INTO tqblobs (oid) VALUES (50)"_qs), SQLITE_OK);
    EXPECT_FALSE(m_store.HasOid(50));
    std::vector<uint32_t> oids;
    // GetOids reads the table, returns the keys in ascending order and brings the set up to date,
    // so HasOid knows 50 from here on.
    ASSERT_EQ(m_store.GetOids(oids), SQLITE_OK);
    EXPECT_EQ(oids, (std::vector<uint32_t>{50, 100, 101}));
    EXPECT_TRUE(m_store.HasOid(50));
    int64_t count = 0;
    ASSERT_EQ(m_store.GetCount(count), SQLITE_OK);
    EXPECT_EQ(count, 3);
    // OIDs far apart, up to the top of the range, are held as well.
    for (const uint32_t far : {0x80000000u, 0xFFFFFFFFu}) {
        // From 0x80000000 on, a key would turn negative in a signed 32-bit integer; these two
        // check that keys stay unsigned all the way to the column and back.
        ASSERT_EQ(m_store.Set(far, "d", 1, false), SQLITE_OK);
        EXPECT_TRUE(m_store.HasOid(far));
    }
    ASSERT_EQ(m_store.Delete(0xFFFFFFFFu), SQLITE_OK);
    EXPECT_FALSE(m_store.HasOid(0xFFFFFFFFu));
    EXPECT_TRUE(m_store.HasOid(0x80000000u));
}

TEST_F(CTQBlobStoreTest, IterationYieldsEveryRowAndRestarts) {
    int64_t count = -1;
    ASSERT_EQ(m_store.GetCount(count), SQLITE_OK);
    EXPECT_EQ(count, 0);
    uint32_t oid = 0;
    KSBlob blob;
    EXPECT_FALSE(m_store.Iterate(true, oid, blob));

    const auto big = Bytes(2000, true);
    ASSERT_EQ(m_store.Set(3, big.data(), 2000, true), SQLITE_OK);
    ASSERT_EQ(m_store.Set(8, "eight", 5, false), SQLITE_OK);
    // Passing true restarts the walk although row 8 is still to come, so both rounds must yield
    // row 3.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(m_store.Iterate(true, oid, blob));
        EXPECT_EQ(oid, 3u);
        EXPECT_EQ(Content(blob), big);
    }
    CTQMemFile file;
    // Passing false goes on after row 3. The kind of target may change from blob to memory file in
    // the middle of a walk.
    ASSERT_TRUE(m_store.Iterate(false, oid, file));
    EXPECT_EQ(oid, 8u);
    EXPECT_EQ(Content(file), (std::vector<unsigned char>{'e', 'i', 'g', 'h', 't'}));
    EXPECT_FALSE(m_store.Iterate(false, oid, blob));
    EXPECT_EQ(m_store.IterateFinish(), SQLITE_OK);
}

TEST_F(CTQBlobStoreTest, AttachWithRecreateEmptiesTheTableAndDropRemovesIt) {
    ASSERT_EQ(m_store.Set(1, "x", 1, false), SQLITE_OK);
    // Attaching again to the same table without recreation keeps its row, and with recreation
    // empties it. Both calls leave out the database, and DBInstance below still returns the one
    // given in SetUp.
    ASSERT_EQ(m_store.Attach(u"tqblobs"_qs, false), SQLITE_OK);
    EXPECT_EQ(Count(u"tqblobs"_qs), 1);
    ASSERT_EQ(m_store.Attach(u"tqblobs"_qs, true), SQLITE_OK);
    EXPECT_EQ(Count(u"tqblobs"_qs), 0);
    EXPECT_EQ(m_store.TableName(), u"tqblobs"_qs);
    EXPECT_EQ(m_store.DBInstance(), &m_db);
    EXPECT_EQ(m_store.Drop(), SQLITE_OK);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name='tqblobs'"_qs), u"0"_qs);
}

// Rows written and then rolled back, or deleted and brought back by a rollback, are
// answered as the table holds them, not as the set of keys remembered them.
TEST_F(CTQBlobStoreTest, HasOidFollowsARollback) {
    const char bytes[] = "row";
    ASSERT_EQ(m_store.Set(1, bytes, sizeof bytes, false), SQLITE_OK);
    ASSERT_TRUE(m_store.HasOid(1));
    {
        CSQLiteTransaction guard(&m_db, false);
        ASSERT_TRUE(guard.BeginTrans());
        ASSERT_EQ(m_store.Set(2, bytes, sizeof bytes, false), SQLITE_OK);
        ASSERT_EQ(m_store.Delete(1), SQLITE_OK);
        // Inside the transaction the store answers by its own uncommitted writes. The rollback
        // then goes through the guard and not through a store call, and the two answers must still
        // swap.
        EXPECT_TRUE(m_store.HasOid(2));
        EXPECT_FALSE(m_store.HasOid(1));
        EXPECT_TRUE(guard.Rollback());
    }
    EXPECT_FALSE(m_store.HasOid(2));
    EXPECT_TRUE(m_store.HasOid(1));
}

TEST_F(CTQBlobStoreTest, RangeReadFillsSlotsInKeyOrderAndStopsAtTheFirstFailure) {
    // Compressed and plain rows, one shorter than a slot, a gap no range statement spans
    // and keys out of order; 7 has no row and 9 is damaged.
    constexpr uint32_t SlotSize = 600;
    std::map<uint32_t, std::vector<unsigned char>> rows;
    for (const uint32_t oid : {1u, 2u, 3u, 4u, 6u, 8u, 9u, 500u}) {
        // Even keys get compressible bytes and odd keys random ones; row 4 alone is stored without
        // compression. Row 3 has 40 bytes and so leaves part of its slot over, while the 700 bytes
        // of the others exceed a slot of 600 and are cut.
        rows[oid] = Bytes(oid == 3 ? 40 : 700, oid % 2 == 0, oid);
        ASSERT_EQ(m_store.Set(oid, rows[oid].data(), uint32_t(rows[oid].size()), oid != 4), SQLITE_OK);
    }
    ASSERT_EQ(m_db.Execute(u"UPDATE tqblobs SET bdata=substr(bdata,1,20) WHERE oid=9"_qs), 0);
    // On success failedAt equals the number of keys, otherwise it is the index of the first bad
    // key. The second case asks for key 2 twice and expects both slots filled; in {1, 9, 2} the
    // last key exists but comes after the failure.
    struct {
        std::vector<uint32_t> keys;
        int code;
        size_t failedAt;
    } const cases[] = {
        {{1, 2, 3, 4, 6, 8}, SQLITE_OK, 6},
        {{1, 3, 500, 2, 2, 6}, SQLITE_OK, 6},
        {{2, 4, 7, 8}, SQLITE_NOTFOUND, 2},
        {{6, 8, 10}, SQLITE_NOTFOUND, 2},
        {{1, 9, 2}, SQLITE_CORRUPT, 1},
        {{8, 1000, 1}, SQLITE_NOTFOUND, 1},
    };
    for (const auto& c : cases) {
        const size_t count = c.keys.size();
        // The filler 0xAB marks slots that were not touched, and SIZE_MAX below is no valid index,
        // so both results must come from the call.
        std::vector<unsigned char> cells(count * SlotSize, 0xAB);
        size_t failedAt = SIZE_MAX;
        EXPECT_EQ(m_store.GetRange(c.keys.data(), count, cells.data(), SlotSize, failedAt), c.code);
        EXPECT_EQ(failedAt, c.failedAt);
        for (size_t i = 0; i < count; ++i) {
            // Three kinds of slot are expected: row bytes padded with zeros before the failure,
            // zeros alone at it, and filler after it. For {2, 4, 7, 8} slots 0 and 1 hold rows,
            // slot 2 is zero and slot 3 keeps 0xAB. On success no index reaches failedAt, so every
            // slot holds a row.
            std::vector<unsigned char> expected(SlotSize, i == c.failedAt ? 0 : 0xAB);
            if (i < c.failedAt) {
                std::fill(expected.begin(), expected.end(), 0);
                const auto& row = rows[c.keys[i]];
                std::copy_n(row.begin(), std::min<size_t>(row.size(), SlotSize), expected.begin());
            }
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), cells.begin() + i * SlotSize))
                << "slot " << i << " of keys starting " << c.keys[0];
        }
    }
    KSBlob blob;
    ASSERT_EQ(m_store.Get(8, blob), SQLITE_OK);
    EXPECT_EQ(Content(blob), rows[8]) << "the store serves single reads after a range read";
}
