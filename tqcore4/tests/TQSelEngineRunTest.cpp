#include "SelEngineRunFixture.h"

#include "SelFileName.h"

#include <algorithm>
#include <tuple>

namespace {

// Ten batches, so that reads, checks and moves overlap; the sanitizers make the run many
// times slower, so their build keeps five, still more than the read-ahead ring holds.
#ifdef __SANITIZE_ADDRESS__
constexpr uint32_t kEqualityFiles = 9000;
#else
constexpr uint32_t kEqualityFiles = 20000;
#endif
// Ten batches, more than the ring of a run that reads only catalog records holds.
constexpr uint32_t kWordSearchFiles = 20000;

} // namespace

// Limits that cut several times during the run: the merge in OID order gives every
// worker count the same trims.
TEST_F(SelEngineRunTest, OneAndEightWorkersGiveTheSameResult) {
    AddFiles(kEqualityFiles, 7);
    const CTQSelector selector = QuickMatch(40);
    const auto originals = Originals({3, kEqualityFiles * 34 / 100, kEqualityFiles - 1});
    std::vector<uint32_t> one, eight;
    const QByteArray single = RunStream(1, selector, originals, &one);
    EXPECT_EQ(RunStream(8, selector, originals, &eight), single);
    EXPECT_EQ(eight, one);
    EXPECT_GT(single.size(), 1000);
}

// A word search reads no similarity records: its one reader fills a deeper ring. Over more
// batches than the ring holds, with cuts on the way, every worker count (0: the default)
// gives the matches one gives; a run cancelled early ends all the same. (Without originals
// the entry's own record is a fresh one, stamped with the time: only the matches compare.)
TEST_F(SelEngineRunTest, WordSearchGivesTheSameResultWithEveryWorkerCount) {
    AddFiles(kWordSearchFiles, 5);
    CTQSelector selector;
    SSelFileName name;
    name.Reset();
    name.Mode = 3;
    name.Pattern = u"+f1 -f13"_qs;
    PutFeature(selector, name);
    SSelLimits limits;
    limits.Reset();
    limits.MaxResults = 1500;
    PutFeature(selector, limits);
    const auto matches = [&](uint32_t workers) {
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        EXPECT_EQ(engine.InitSelection(selector, {}), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        std::vector<std::tuple<uint32_t, uint32_t, double>> found;
        for (const auto& entry : results.Properties().Entries)
            for (const auto& match : entry.Matches)
                found.emplace_back(match.Oid, match.FolderOid, match.Score);
        return found;
    };
    const auto single = matches(1);
    EXPECT_EQ(single.size(), 1500u);
    for (uint32_t workers : {4u, 0u, 16u}) {
        SCOPED_TRACE(workers);
        EXPECT_EQ(matches(workers), single);
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        engine.CancelAt = 2;
        ASSERT_EQ(engine.InitSelection(selector, {}), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        EXPECT_TRUE(engine.Aborted());
        EXPECT_EQ(engine.States.back(), CTQSelEngine::StateFinished);
    }
}

// The checks read each name from its batch's own characters. Long names, names whose upper
// case is longer ("ß") and names outside Latin, over several batches: a word search and an
// expression with a point find exactly the names that hold their text, with their folders,
// whatever the number of workers.
TEST_F(SelEngineRunTest, NameSearchesReadEveryNameWholeFromItsBatch) {
    constexpr uint32_t kFiles = 4500;
    const QString longPrefix(300, u'a');
    std::vector<std::pair<uint32_t, uint32_t>> words, expression; // OID, folder
    uint32_t folder = 0;
    for (uint32_t i = 0; i < kFiles; ++i) {
        if (i % 500 == 0)
            folder = AddFolder(QString("file:///names/%1/").arg(i / 500), "disk");
        const QString names[] = {
            QString("f%1.jpg").arg(i),          QString("%1beach%2.jpg").arg(longPrefix).arg(i),
            QString("Straße_beach%1.jpg").arg(i), QString("café_BEACH_car%1.jpg").arg(i),
            QString("海辺Beach%1.tif").arg(i),   QString("beach%1.car.jpg").arg(i),
        };
        const uint32_t row = i % 6;
        const uint32_t oid = AddFile(folder, names[row]);
        if (row == 1 || row == 2 || row == 4)
            words.emplace_back(oid, folder);
        if (row == 1 || row == 2)
            expression.emplace_back(oid, folder);
    }
    std::sort(words.begin(), words.end());
    std::sort(expression.begin(), expression.end());
    const auto found = [&](int32_t mode, const QString& pattern, uint32_t workers) {
        CTQSelector selector;
        SSelFileName name;
        name.Reset();
        name.Mode = mode;
        name.Pattern = pattern;
        PutFeature(selector, name);
        SSelLimits limits;
        limits.Reset();
        limits.MaxResults = 32000;
        PutFeature(selector, limits);
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        EXPECT_EQ(engine.InitSelection(selector, {}), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        std::vector<std::pair<uint32_t, uint32_t>> matches;
        for (const auto& entry : results.Properties().Entries)
            for (const auto& match : entry.Matches)
                matches.emplace_back(match.Oid, match.FolderOid);
        std::sort(matches.begin(), matches.end());
        return matches;
    };
    for (uint32_t workers : {1u, 4u, 16u}) {
        SCOPED_TRACE(workers);
        EXPECT_EQ(found(3, u"+beach -car"_qs, workers), words);
        EXPECT_EQ(found(2, uR"(beach\d+\.jpg$)"_qs, workers), expression);
    }
}

// Left to itself, a run bound by its reads checks on a few threads and any other on every
// hardware thread; a count that was set holds for both.
TEST_F(SelEngineRunTest, DefaultWorkersFollowWhatBindsTheRun) {
    const uint32_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const struct {
        uint32_t set;
        bool readBound;
        uint32_t workers;
    } cases[] = {
        {0, false, hardware},
        {0, true, std::min(hardware, CTQSelEngine::RecordWorkers)},
        {16, true, 16},
        {16, false, 16},
        {1, false, 1},
    };
    for (const auto& c : cases) {
        CTQSelEngine engine(&m_engine);
        engine.SetWorkers(c.set);
        EXPECT_EQ(engine.Workers(c.readBound), c.workers) << c.set << " " << c.readBound;
    }
}

TEST_F(SelEngineRunTest, TwoEnginesAtOnceMatchTwoRunsInARow) {
    AddFiles(3000, 11);
    const CTQSelector selector = QuickMatch(30);
    const QByteArray a = RunStream(4, selector, Originals({5}));
    const QByteArray b = RunStream(4, selector, Originals({900}));
    QByteArray x, y;
    std::thread other([&] { x = RunStream(4, selector, Originals({5})); });
    y = RunStream(4, selector, Originals({900}));
    other.join();
    EXPECT_EQ(x, a);
    EXPECT_EQ(y, b);
}

TEST_F(SelEngineRunTest, NeedsOriginalsWithoutAnyGives10000AndNoFeedback) {
    AddFiles(10, 1);
    CRecordingEngine engine(&m_engine);
    ASSERT_EQ(engine.InitSelection(QuickMatch(10), {}), TQErr::Ok);
    CTQResultSet results;
    EXPECT_EQ(engine.Run(results), TQErr::Error);
    EXPECT_TRUE(engine.States.empty());
}

// The second batch loses its very last record, then one near its start as well: several
// workers read a batch's records in slices of their own, and a missing record in any slice
// fails the run as it fails one reader of the whole batch.
TEST_F(SelEngineRunTest, MissingRecordFailsAtTheBatchsFirstCandidate) {
    AddFiles(2500, 3);
    for (const size_t missing : {2499u, 2200u}) {
        SCOPED_TRACE(missing);
        ASSERT_EQ(m_engine.DB()->Execute(QString("DELETE FROM b4ttqd2 WHERE oid = %1").arg(m_oids[missing])), 0);
        for (uint32_t workers : {1u, 8u, 16u}) {
            SCOPED_TRACE(workers);
            CRecordingEngine engine(&m_engine);
            engine.SetWorkers(workers);
            ASSERT_EQ(engine.InitSelection(QuickMatch(5000), Originals({0})), TQErr::Ok);
            CTQResultSet results;
            EXPECT_EQ(engine.Run(results), TQErr::NotFound);
            EXPECT_TRUE(results.IsEmpty());
            EXPECT_EQ(engine.States.back(), CTQSelEngine::StateFinished);
        }
    }
}

TEST_F(SelEngineRunTest, RecordWrittenInTheCallersTransactionIsRead) {
    AddFiles(50, 5);
    auto lock = m_engine.LockGuard();
    CSQLiteTransaction transaction(m_engine.DB(), false);
    ASSERT_TRUE(transaction.BeginTrans());
    const uint32_t oid = AddFile(AddFolder("file:///more/", "disk"), "late.jpg");
    CTQBlobStore store;
    ASSERT_EQ(store.Attach(QStringLiteral("b4ttqd2"), false, m_engine.DB()), 0);
    STQDBRec_3 shape{};
    ASSERT_EQ(store.Get(m_oids[0], &shape, sizeof shape), 0);
    ASSERT_EQ(store.Set(oid, &shape, sizeof shape, false), 0);
    store.Close();
    CRecordingEngine engine(&m_engine);
    engine.SetWorkers(4);
    ASSERT_EQ(engine.InitSelection(QuickMatch(5000), Originals({0})), TQErr::Ok);
    CTQResultSet results;
    EXPECT_EQ(engine.Run(results), TQErr::Ok);
    const auto& matches = results.Properties().Entries.at(0).Matches;
    EXPECT_TRUE(std::any_of(matches.begin(), matches.end(), [&](const auto& m) { return m.Oid == oid; }));
}

TEST_F(SelEngineRunTest, CancelledRunKeepsItsMatchesAndReportsAbortedTwice) {
    AddFiles(300, 9);
    CRecordingEngine engine(&m_engine);
    engine.SetWorkers(4);
    engine.CancelAt = 1;
    ASSERT_EQ(engine.InitSelection(QuickMatch(5000), Originals({0})), TQErr::Ok);
    CTQResultSet results;
    EXPECT_EQ(engine.Run(results), TQErr::Ok);
    EXPECT_TRUE(engine.Aborted());
    EXPECT_EQ(std::count(engine.States.begin(), engine.States.end(), CTQSelEngine::StateAborted), 2);
    EXPECT_EQ(engine.States.back(), CTQSelEngine::StateFinished);
}

TEST_F(SelEngineRunTest, CutOffRescalesAboveOneHundred) {
    CTQSelEngine engine(&m_engine);
    ASSERT_EQ(engine.InitSelection(CTQSelector(), {}), TQErr::Ok);
    STQResultSetEntry entry;
    entry.Matches = {{1, 0, 60.0}, {2, 0, 120.0}, {3, 0, 30.0}};
    EXPECT_DOUBLE_EQ(engine.ResultCutOff(entry), 25.0 * 100.0 / 120.0);
    ASSERT_EQ(entry.Matches.size(), 3u);
    EXPECT_DOUBLE_EQ(entry.Matches[0].Score, 100.0);
    EXPECT_DOUBLE_EQ(entry.Matches[1].Score, 50.0);
    EXPECT_DOUBLE_EQ(entry.Matches[2].Score, 25.0);
}
