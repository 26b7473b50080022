#include "CatalogFixture.h"

#include "SelLimits.h"
#include "SQLiteTransaction.h"
#include "SelMatch.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQResultSet.h"
#include "TQSQLite.h"
#include "TQSelEngine.h"
#include "TQSelector.h"

#include <random>
#include <thread>

namespace {

// Records the states it is given and the threads that gave them.
class CRecordingEngine : public CTQSelEngine {
public:
    using CTQSelEngine::CTQSelEngine;
    bool Feedback(EState state, uint32_t value) const override {
        States.push_back(state);
        if (std::this_thread::get_id() != Caller)
            ForeignThread = true;
        return !(CancelAt && state == StateProgress && ++Progress >= CancelAt) || (void(value), false);
    }
    mutable std::vector<EState> States;
    mutable bool ForeignThread = false;
    mutable int Progress = 0;
    int CancelAt = 0;
    std::thread::id Caller = std::this_thread::get_id();
};

template <class Record> void PutFeature(CTQSelector& selector, Record& record) {
    record.Active = true;
    CTQMemFile stream(false, 4096, 4096);
    record.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(Record::Key), stream);
}

class SelEngineRunTest : public CatalogFixture {
protected:
    // Files with random signatures, each written beside its catalog record.
    void AddFiles(uint32_t count, uint32_t seed) {
        const uint32_t folder = AddFolder("file:///pics/", "disk");
        std::mt19937 random(seed);
        CSQLiteTransaction transaction(m_engine.DB(), true);
        ASSERT_TRUE(transaction.BeginTrans());
        CTQBlobStore store;
        ASSERT_EQ(store.Attach(QStringLiteral("b4ttqd2"), false, m_engine.DB()), 0);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t oid = AddFile(folder, QString("f%1.jpg").arg(i), random() % 50, 1000);
            STQDBRec_3 shape{};
            auto* bytes = reinterpret_cast<unsigned char*>(&shape.MatchInfo);
            for (size_t b = 0; b < sizeof shape.MatchInfo; ++b)
                bytes[b] = static_cast<unsigned char>(random());
            ASSERT_EQ(store.Set(oid, &shape, sizeof shape, false), 0);
            m_oids.push_back(oid);
        }
        store.Close();
    }
    CTQSelector QuickMatch(int32_t maxResults) {
        CTQSelector selector;
        SSelMatch match;
        match.Reset();
        match.Algorithm = 2;
        PutFeature(selector, match);
        SSelLimits limits;
        limits.Reset();
        limits.MaxResults = maxResults;
        PutFeature(selector, limits);
        selector.Properties().NeedsOriginals = true;
        return selector;
    }
    std::vector<STQFileDescriptor> Originals(std::initializer_list<size_t> at) {
        std::vector<STQFileDescriptor> originals;
        for (size_t i : at)
            originals.push_back({m_oids[i], 0, CTQURI()});
        return originals;
    }
    QByteArray RunStream(uint32_t workers, const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals,
                         std::vector<uint32_t>* folders = nullptr) {
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        EXPECT_EQ(engine.InitSelection(selector, originals), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        EXPECT_FALSE(engine.ForeignThread);
        CTQMemFile stream(false, 65536, 65536);
        stream << results;
        if (folders) {
            for (const auto& entry : results.Properties().Entries)
                for (const auto& match : entry.Matches)
                    folders->push_back(match.FolderOid);
        }
        return QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()), int(stream.GetFileSize()));
    }
    std::vector<uint32_t> m_oids;
};

} // namespace

// Limits that cut several times during the run: the merge in OID order gives every
// worker count the same trims.
TEST_F(SelEngineRunTest, OneAndEightWorkersGiveTheSameResult) {
    AddFiles(5000, 7);
    const CTQSelector selector = QuickMatch(40);
    const auto originals = Originals({3, 1700, 4999});
    std::vector<uint32_t> one, eight;
    const QByteArray single = RunStream(1, selector, originals, &one);
    EXPECT_EQ(RunStream(8, selector, originals, &eight), single);
    EXPECT_EQ(eight, one);
    EXPECT_GT(single.size(), 1000);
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

TEST_F(SelEngineRunTest, MissingRecordFailsAtTheBatchsFirstCandidate) {
    AddFiles(2500, 3);
    ASSERT_EQ(m_engine.DB()->Execute(QString("DELETE FROM b4ttqd2 WHERE oid = %1").arg(m_oids[2200])), 0);
    for (uint32_t workers : {1u, 8u}) {
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        ASSERT_EQ(engine.InitSelection(QuickMatch(5000), Originals({0})), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::NotFound);
        EXPECT_TRUE(results.IsEmpty());
        EXPECT_EQ(engine.States.back(), CTQSelEngine::StateFinished);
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
