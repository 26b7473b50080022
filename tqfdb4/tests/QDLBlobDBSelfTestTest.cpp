/*
 * Exercises the self test of CQDLBlobDB on databases that are healthy, damaged, read-only or
 * closed. A test builds a database through the class under test, changes chosen bytes of its file
 * where it needs damage, and hands the opened database to the fixture's Run, which returns the
 * report as text and passes the error count back by reference. The checks then look at report
 * lines, the count, and what the database still delivers after a repair. The byte offsets rest on
 * records lying one behind the other from byte 102, so a change to the record header or to
 * MakeThree moves them.
 */
#include "BlobDBTestSupport.h"
#include "TQFile.h"
#include "qdlblobdb.h"

#include <QFile>

using namespace BlobDBTest;

namespace {

class CQDLBlobDBSelfTestTest : public BlobDBFixture {
public:
    // Runs the self test into a report file and returns the report's text, read back
    // as UTF-16LE units.
    QString Run(CQDLBlobDB& db, uint32_t& errors, uint32_t expectedCode = 10001,
                CQDLBlobDB::CBProgress callback = nullptr, uintptr_t data = 0) {
        // Every call of Run uses this one file name. The checks here are EXPECT, because the
        // ASSERT macros return without a value and do not compile in a function that returns a
        // QString.
        CTQFile report;
        report.Create(Path(QStringLiteral("report.txt")), false, 0);
        EXPECT_EQ(db.SelfTest(&report, errors, callback, data), expectedCode);
        report.Close();
        const Bytes bytes = ReadFile(Path(QStringLiteral("report.txt")));
        EXPECT_EQ(bytes.size() % 2, 0u);
        QString text;
        // Two bytes make one unit, low byte first: 0x0D 0x00 becomes 0x000D, a carriage return.
        // The bound on i + 1 keeps an odd last byte from causing a read past the end.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(bytes[i] | bytes[i + 1] << 8)));
        return text;
    }

protected:
    // Leaves a closed database at Path() with the records 1.1 to 1.3, 40 bytes each and without
    // reserve. With a header of 23 bytes a record takes 63, so the three start at 102, 165 and
    // 228. A failing ASSERT ends only this method, not the test that called it.
    void MakeThree() {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
        for (uint32_t oid = 1; oid <= 3; ++oid)
            ASSERT_EQ(db.Set(K(1, oid), Random(40, oid).data(), 40, 0), 10001u);
    }
};

// Carries the arguments and the results of a self test through the uintptr_t of a callback. Both
// pointers are borrowed: the objects must live until Optimize has returned.
struct Nested {
    CQDLBlobDB* damaged = nullptr;
    CQDLBlobDBSelfTestTest* test = nullptr;
    QString report;
    uint32_t errors = 0;
    bool ran = false;
};

} // namespace

TEST_F(CQDLBlobDBSelfTestTest, NewDatabaseIsHealthyAndTheReportIsExact) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    // Starts at 5 to show that SelfTest adds to the count and does not reset it: a healthy
    // database leaves the 5 as it was.
    uint32_t errors = 5;
    const QString report = Run(db, errors);
    EXPECT_EQ(errors, 5u);
    // The whole text is compared, down to the headings that begin with a lone \n instead of \r\n.
    // The file size of 106 is the 102 bytes before the index plus its four-byte tag, and without
    // records the index and the next data offset are both 102.
    const QString expected = QStringLiteral("\r\n-- QDL BLOB DATABASE --------- \r\n"
                                            "Running self test for database ") +
                             Path() +
                             QStringLiteral("\r\n"
                                            "Version....................:  768\r\n"
                                            "File size..................:  106\r\n"
                                            "Records from index.........:  0\r\n"
                                            "Index starts at............:  102\r\n"
                                            "Pages in index.............:  0\r\n"
                                            "Next data offset...........:  102\r\n"
                                            "\r\n"
                                            "Allocs.....................:  0\r\n"
                                            "ReAllocs...................:  0\r\n"
                                            "Removes....................:  0\r\n"
                                            "Sets.......................:  0\r\n"
                                            "Gets.......................:  0\r\n"
                                            "Last optimized.............:  0\r\n"
                                            "\nChecking header information\r\n"
                                            "  Index ID is valid\r\n"
                                            "  Index offset is valid\r\n"
                                            "  DataNext is valid\r\n"
                                            "\nChecking in-memory index\r\n"
                                            "\r\n"
                                            "\nChecking disk index\r\n"
                                            "\r\n0 valid records found in disk index\r\n"
                                            "\nRunning full table scan\r\n"
                                            "\r\n0 allocated records and 0 free records found.\r\n"
                                            "\r\n\r\n"
                                            "Database is healthy!\r\n");
    EXPECT_EQ(report, expected);
}

TEST_F(CQDLBlobDBSelfTestTest, PagesAreReportedWithTheirStatistics) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 1), 10001u);
    // The two records of selector 2 hold 1000 and 3 bytes, which gives the uncompressed size of
    // 1003. Record 3.1 is removed again, so 2000 - 2 = 1998 slots are free, while its place in the
    // data area is the one free record that the table scan counts.
    ASSERT_EQ(db.Set(K(2, 1), Compressible(1000).data(), 1000, 50), 10001u);
    ASSERT_EQ(db.Set(K(2, 2), "abc", 3, 0), 10001u);
    ASSERT_EQ(db.Set(K(3, 1), "abcd", 4, 0), 10001u);
    ASSERT_EQ(db.Remove(K(3, 1)), 10001u);
    uint32_t errors = 0;
    const QString report = Run(db, errors);
    EXPECT_EQ(errors, 0u);
    EXPECT_TRUE(report.contains(QStringLiteral("Entries for selector    2: 2\r\n")));
    EXPECT_TRUE(
        report.contains(QStringLiteral("Page 0\r\n\nPage Stats:\r\n  Compression used\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("  Uncompressed Size.: 1003\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("  Free records......: 1998\r\n\r\n\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\r\n2 valid records found in disk index\r\n")));
    EXPECT_TRUE(
        report.contains(QStringLiteral("\r\n2 allocated records and 1 free records found.\r\n")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n\r\nDatabase is healthy!\r\n")));
}

TEST_F(CQDLBlobDBSelfTestTest, ClearedUsedByteIsReportedMendedAndRepaired) {
    MakeThree();
    Bytes file = ReadFile(Path());
    // The second record starts at 102 + 63 = 165. Its id lies at +7, behind two magic bytes, the
    // used byte and a four-byte selector. Checking the id first proves the offset before the used
    // byte at +2 is cleared.
    const size_t second = 102 + 63;
    ASSERT_EQ(U32(file, second + 7), 2u);
    file[second + 2] = 0;
    WriteFile(Path(), file);

    CQDLBlobDB db;
    // Opening succeeds in spite of the damage, so a record header that contradicts its index entry
    // comes to light only in the self test.
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    uint32_t errors = 0;
    const QString report = Run(db, errors);
    // The one cleared byte counts twice, in the check of the in-memory index and in that of the
    // disk index.
    EXPECT_EQ(errors, 2u);
    EXPECT_TRUE(report.contains(
        QStringLiteral("ERROR [1.2]Record does not match in-memory index entry! \r\n"
                       "    Record marked as free\r\n")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("ERROR [1.2] Record does not match index entry!\r\n"
                       "    Record marked as free\r\n"
                       "    Record selector matches. Updating record on disk.\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\r\nERROR: Index errors found!\r\n"
                                               "Running optimizer to repair the index...\r\n"
                                               "\nOptimizer run completed with success!\r\n")));
    EXPECT_TRUE(report.endsWith(
        QStringLiteral("The database had some errors which have been repaired!\r\n"
                       "Rerun the diagnosis/repair to ensure that the database is healthy.\r\n")));
    ASSERT_TRUE(db.IsOpen());
    for (uint32_t oid = 1; oid <= 3; ++oid)
        EXPECT_EQ(GetRecord(db, K(1, oid)), Random(40, oid));
    // A counter of its own, since the first one already holds 2 and SelfTest would add to it.
    uint32_t again = 0;
    EXPECT_TRUE(Run(db, again).endsWith(QStringLiteral("Database is healthy!\r\n")));
    EXPECT_EQ(again, 0u);
}

TEST_F(CQDLBlobDBSelfTestTest, WrongPageNumberIsRepairedWithoutCountingAsAnError) {
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    // One record more than the 2000 slots of a page, so that a second page exists and the damage
    // hits only the first.
    for (uint32_t oid = 1; oid <= 2001; ++oid)
        ASSERT_EQ(db.Set(K(1, oid), "rec", 3, 0), 10001u);
    ASSERT_EQ(db.Flush(), 10001u);
    // Damage that happens while the database is open.
    Bytes file = ReadFile(Path());
    // Byte 18 of the header holds the index offset. The index tag takes four bytes there, then
    // page 0 begins with its own tag, and its number follows at +4.
    const size_t page0 = size_t(U64(file, 18)) + 4;
    {
        // The end of this scope destroys the QFile, which flushes its buffered write before the
        // self test reads the page.
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(qint64(page0 + 4));
        const char seven[4] = {7, 0, 0, 0};
        f.write(seven, 4);
    }
    uint32_t errors = 0;
    const QString report = Run(db, errors);
    // The count stays 0 although the report has an ERROR line and the optimizer runs, so a count
    // of 0 does not mean that nothing was repaired.
    EXPECT_EQ(errors, 0u);
    EXPECT_TRUE(report.contains(QStringLiteral("Page 0\r\n  ERROR: Page number mismatch!\r\n")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("Page 1\r\n\r\n2000 valid records found in disk index\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\nOptimizer run completed with success!\r\n")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n\r\nDatabase is healthy!\r\n")));
    uint32_t count = 0;
    db.GetNumberOfRecords(1, count);
    EXPECT_EQ(count, 2001u);
}

TEST_F(CQDLBlobDBSelfTestTest, FailedRepairIsNotCalledRepaired) {
    MakeThree();
    Bytes file = ReadFile(Path());
    file[102 + 63 + 2] = 0;
    WriteFile(Path(), file);
    CQDLBlobDB damaged;
    ASSERT_EQ(damaged.Open(Path(), false), 10001u);

    // A self test that runs inside another optimisation cannot start its repair.
    CQDLBlobDB other;
    ASSERT_EQ(other.Create(Path(QStringLiteral("other.fdb")), 0), 10001u);
    Nested nested;
    nested.damaged = &damaged;
    nested.test = this;
    // The lambda captures nothing, so it converts to a plain function pointer, and Nested has to
    // reach it through the data argument. Setting ran before the inner self test makes every later
    // eCBOptimizeWrite message a no-op.
    const auto selfTest = [](CQDLBlobDB::ECBMessage message, uint32_t, uint32_t, uintptr_t data,
                             const char16_t*) {
        auto* n = reinterpret_cast<Nested*>(data);
        if (message != CQDLBlobDB::eCBOptimizeWrite || n->ran)
            return;
        n->ran = true;
        n->report = n->test->Run(*n->damaged, n->errors);
    };
    // The outer optimisation works on a healthy database of its own and must still succeed after
    // the self test inside it has failed to repair the other one.
    ASSERT_EQ(other.Optimize(Path(QStringLiteral("o.tmp")), selfTest,
                             reinterpret_cast<uintptr_t>(&nested), false),
              10001u);
    ASSERT_TRUE(nested.ran);
    EXPECT_TRUE(nested.report.contains(
        QStringLiteral("\r\nERROR: Optimizer run failed. The database is corrupted beyond repair! "
                       "Restore the last available backup\r\n")));
    EXPECT_TRUE(nested.report.endsWith(
        QStringLiteral("The database has errors which have not been repaired!\r\n"
                       "Rerun the diagnosis/repair to ensure that the database is healthy.\r\n")));
    // Two findings, and the index error that the failed repair leaves.
    EXPECT_EQ(nested.errors, 3u);
}

TEST_F(CQDLBlobDBSelfTestTest, ReadOnlyDatabaseIsReportedOnAndLeftAlone) {
    MakeThree();
    Bytes file = ReadFile(Path());
    file[102 + 63 + 2] = 0;
    WriteFile(Path(), file);
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), true), 10001u);
    uint32_t errors = 0;
    const QString report = Run(db, errors);
    EXPECT_FALSE(report.contains(QStringLiteral("Updating record on disk")));
    EXPECT_FALSE(report.contains(QStringLiteral("Running optimizer")));
    EXPECT_TRUE(report.endsWith(
        QStringLiteral("The database has errors which have not been repaired!\r\n"
                       "Rerun the diagnosis/repair to ensure that the database is healthy.\r\n")));
    // Two findings for the cleared byte, as in a writable database, and one more for the index
    // errors that stay: the same 3 as after a failed repair.
    EXPECT_EQ(errors, 3u);
    EXPECT_EQ(ReadFile(Path()), file);
}

TEST_F(CQDLBlobDBSelfTestTest, ClosedDatabaseWritesNothing) {
    // Static, because a lambda without captures can still use a static variable. It outlives the
    // test, so it is cleared first in case the test is repeated in one process.
    static std::vector<CQDLBlobDB::ECBMessage> seen;
    seen.clear();
    CQDLBlobDB db;
    uint32_t errors = 0;
    const auto record = [](CQDLBlobDB::ECBMessage m, uint32_t, uint32_t, uintptr_t,
                           const char16_t*) { seen.push_back(m); };
    EXPECT_TRUE(Run(db, errors, 17004, record).isEmpty());
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    Run(db, errors, 10001, record);
    using M = CQDLBlobDB::ECBMessage;
    // The run on the closed database added nothing, so these four messages belong to the run on
    // the empty one, with eCBDone as the last.
    EXPECT_EQ(seen,
              (std::vector<M>{M::eCBSelfTestStart, M::eCBProgress, M::eCBProgress, M::eCBDone}));
}

// Five damaged bytes at the start of the first record once left a rewritten file with
// no record at all, and the verdict still said repaired: the walk stopped at the first
// header without its magic.
TEST_F(CQDLBlobDBSelfTestTest, DamagedFirstRecordHeaderCostsOnlyThatRecord) {
    MakeThree();
    Bytes file = ReadFile(Path());
    // Makes sure that record 1.1 is the one at 102 before its header is overwritten.
    ASSERT_EQ(U32(file, 102 + 7), 1u);
    // Covers the two magic bytes, the used byte and the low half of the selector. The header can
    // then no longer name its selector, so the 1.1 in the report has to come from elsewhere.
    for (size_t i = 0; i < 5; ++i)
        file[102 + i] = 0x5A;
    WriteFile(Path(), file);

    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    uint32_t errors = 0;
    const QString report = Run(db, errors);
    EXPECT_TRUE(report.contains(QStringLiteral("  ERROR [1.1] Record left out by the repair\r\n")))
        << report.toStdString();
    ASSERT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.HasRecord(K(1, 1)));
    for (uint32_t oid = 2; oid <= 3; ++oid)
        EXPECT_EQ(GetRecord(db, K(1, oid)), Random(40, oid));
    uint32_t again = 0;
    EXPECT_TRUE(Run(db, again).endsWith(QStringLiteral("Database is healthy!\r\n")));
}
