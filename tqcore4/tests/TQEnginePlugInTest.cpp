/*
 * Checks how the engine and the selection engine drive a match plug-in, using a test module that
 * counts the calls it gets and lets a test set its results. The fixture loads the module into the
 * engine's list by hand, and the database is created or opened after that. Selections then run
 * from a selector through InitSelection, which prepares the plug-in, to Run, which matches pairs
 * and finishes it. The module's counters run on through a whole test, so later expectations
 * include earlier calls.
 */
#include "CancellingEngine.h"
#include "EngineTestDatabase.h"
#include "TestPlugInModule.h"

#include "SelLimits.h"
#include "SelPlugIn.h"
#include "TQCatalog.h"
#include "TQEngineSelQueries.h"
#include "TQMatchPlugIn.h"
#include "TQResultSet.h"
#include "TQSelEngine.h"
#include "TQSelector.h"

#include <QFile>
#include <cmath>

namespace {

// A database created with the test plug-in in the engine's list (the engine itself
// never loads one), so that the plug-in's blob file and record exist.
class EnginePlugInTest : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        m_info.PlugInFolder = m_dir.Path(u"plugins");
    }
    // The engine's list owns the host, and the returned pointer only borrows it. Closing the
    // database frees the plug-in, so after a Close the old pointer must not be used and this has
    // to be called again before the next Open.
    CTQMatchPlugIn* AddLoaded() {
        auto host = std::make_unique<CTQMatchPlugIn>();
        EXPECT_TRUE(host->Load(&m_engine, m_module.Path()));
        CTQMatchPlugIn* raw = host.get();
        m_engine.GetMatchPlugIns().push_back(std::move(host));
        return raw;
    }
    CTQMatchPlugIn* CreateWithPlugIn() {
        CTQMatchPlugIn* host = AddLoaded();
        EXPECT_EQ(m_engine.Create(m_info), TQErr::Ok);
        return host;
    }
    // Files are added through the catalog alone, so they have no thumbnails. The plug-in knows
    // nothing of them until a test calls AddImage.
    std::vector<uint32_t> AddFiles(int count) {
        CTQFolder folder(CTQURI("file:///pics/", true), Catalog().GenerateFolderOID(), 0);
        folder.MediaID() = "disk";
        EXPECT_EQ(Catalog().AddFolder(folder), TQErr::Ok);
        std::vector<uint32_t> oids;
        for (int i = 0; i < count; ++i) {
            CTQCatFile file(Catalog().GenerateFileOID(), QString("f%1.jpg").arg(i), folder.Oid());
            EXPECT_EQ(Catalog().AddFile(folder.Oid(), file), TQErr::Ok);
            oids.push_back(file.Oid());
        }
        return oids;
    }
    // A criterion travels as a stream stored under a key: the plug-in's unique ID for its own,
    // SSelLimits::Key for the limits. The limits are optional because they add a second check,
    // which changes the average score.
    static CTQSelector PlugInSelector(const CTQMatchPlugIn& host, bool withLimits) {
        CTQSelector selector;
        SSelPlugIn feature;
        feature.Reset();
        feature.Active = true;
        CTQMemFile stream(false, 4096, 4096);
        feature.Store(&stream, true);
        selector.SetFeature(host.GetUnqiueID(), stream);
        if (withLimits) {
            SSelLimits limits;
            limits.Reset();
            limits.Active = true;
            limits.LimitMode = 0; // no minimum score
            CTQMemFile limitStream(false, 4096, 4096);
            limits.Store(&limitStream, true);
            selector.SetFeature(QString::fromUtf16(SSelLimits::Key), limitStream);
        }
        selector.Properties().NeedsOriginals = true;
        return selector;
    }
    // Runs the selection over the database; the matches of every entry.
    std::vector<STQResultSetEntry::SMatch> RunSelection(const CTQSelector& selector,
                                                        const std::vector<uint32_t>& originals,
                                                        uint32_t expected = TQErr::Ok) {
        CTQSelEngine engine(&m_engine);
        std::vector<STQFileDescriptor> descriptors;
        for (uint32_t oid : originals)
            descriptors.push_back({oid, 0, CTQURI()});
        EXPECT_EQ(engine.InitSelection(selector, descriptors), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), expected);
        std::vector<STQResultSetEntry::SMatch> matches;
        // The matches of all entries go into one flat list with one element per accepted pair of
        // candidate and original, so its size can be set against the module's Match counter.
        for (const auto& entry : results.Properties().Entries)
            matches.insert(matches.end(), entry.Matches.begin(), entry.Matches.end());
        return matches;
    }

    TestPlugInModule m_module;
};

} // namespace

TEST_F(EnginePlugInTest, CreateMakesTheBlobFileAndItsRecord) {
    CreateWithPlugIn();
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_TRUE(QFile::exists(m_dir.Path(u"xmpi001.mpi")));
    const QByteArray bytes = Blob(u"b4ttqd10", 1);
    CTQMemFile mem(false, 4096, 4096);
    mem.Write(bytes.constData(), uint32_t(bytes.size()));
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before the fields are read.
    mem.Rewind();
    uint16_t version = 0;
    QString name;
    int32_t type = 0;
    QString id;
    uint16_t plugInVersion = 0;
    // The order and the types of these variables are the layout of the stored record: a changed
    // width or order would shift every field behind it.
    mem >> version >> name >> type >> id >> plugInVersion;
    EXPECT_EQ(version, 2);
    EXPECT_EQ(name, "xmpi001.mpi");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(id, "TQSELPlugInTestMatch");
    EXPECT_EQ(plugInVersion, 0x0302); // major 3 in the high byte
    // Closing the database shut the plug-in down and freed it.
    EXPECT_EQ(m_module->Shutdown, 1);
    EXPECT_TRUE(LogText().contains("TQMPI: Freeing plug-in DLL"));
}

TEST_F(EnginePlugInTest, OpenReopensTheBlobFileAndDropsAPlugInWhoseFileIsGone) {
    CreateWithPlugIn();
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    // The first host went with the Close, so a new one is put into the list before the database is
    // opened again.
    CTQMatchPlugIn* host = AddLoaded();
    ASSERT_EQ(Open(), TQErr::Ok);
    ASSERT_EQ(m_engine.GetMatchPlugIns().size(), 1u);
    EXPECT_TRUE(host->HasDB());
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    EXPECT_EQ(m_module->Shutdown, 2);

    // The database is closed at this point, so the blob file is free to be removed. The next Open
    // can't attach the plug-in, drops it from the list and shuts it down, which is the third
    // shutdown after the two closes.
    ASSERT_TRUE(QFile::remove(m_dir.Path(u"xmpi001.mpi")));
    AddLoaded();
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_TRUE(m_engine.GetMatchPlugIns().empty());
    EXPECT_EQ(m_module->Shutdown, 3);
    EXPECT_EQ(LogText().count("TQMPI: Freeing plug-in DLL"), 3);
}

TEST_F(EnginePlugInTest, FreshOpenLoadsNoPlugIns) {
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_TRUE(m_engine.GetMatchPlugIns().empty());
    EXPECT_TRUE(LogText().contains("+ TQEngine::Loading Plug-Ins disabled"));
    // The log line alone would not prove it; a count of 0 shows that the module was not even asked
    // for its information.
    EXPECT_EQ(m_module->GetInfo, 0);
}

TEST_F(EnginePlugInTest, RemoveFileRemovesThePlugInsBlob) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const uint32_t oid = AddFiles(1).front();
    ASSERT_EQ(host->AddImage(oid, nullptr), 1);
    ASSERT_EQ(m_engine.RemoveFile(oid), TQErr::Ok);
    uint32_t size = 0;
    // 103 is the plug-in host's answer for an OID without a blob, so the blob is really gone and
    // the removal was not only announced to the module.
    EXPECT_EQ(host->GetBlobSize(oid, size), 103);
    EXPECT_EQ(m_module->RemoveImage, 1);
}

TEST_F(EnginePlugInTest, RunCallsPrepareOnceMatchPerPairAndFinishOnce) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(10);
    // Ten candidates against two originals make 20 pairs, and each original skips itself, which
    // leaves 18.
    const auto matches = RunSelection(PlugInSelector(*host, false), {oids[0], oids[5]});
    EXPECT_EQ(m_module->MatchPrepare, 1);
    EXPECT_EQ(m_module->References, 2u);
    EXPECT_EQ(m_module->Match, 18); // every candidate with both originals but itself
    EXPECT_EQ(m_module->MatchFinish, 1);
    ASSERT_EQ(matches.size(), 18u);
    EXPECT_DOUBLE_EQ(matches.front().Score, 80.0);
}

TEST_F(EnginePlugInTest, RunWithoutThePlugInsCriterionStillFinishesIt) {
    CreateWithPlugIn();
    const auto oids = AddFiles(4);
    CTQSelector selector;
    selector.Properties().NeedsOriginals = true;
    RunSelection(selector, {oids[0]});
    EXPECT_EQ(m_module->MatchPrepare, 0);
    EXPECT_EQ(m_module->Match, 0);
    // Finish is called although prepare never was, so a plug-in must be able to take a MatchFinish
    // without a MatchPrepare before it.
    EXPECT_EQ(m_module->MatchFinish, 1);
}

TEST_F(EnginePlugInTest, RefusedPrepareFailsTheInitialisation) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(3);
    // A result of 0 means that the plug-in refuses. The caller gets the general 13001, and the
    // 13004 is found only in the log.
    m_module->MatchPrepareResult = 0;
    CTQSelEngine engine(&m_engine);
    EXPECT_EQ(engine.InitSelection(PlugInSelector(*host, false), {{oids[0], 0, CTQURI()}}), 13001u);
    EXPECT_TRUE(LogText().contains("13004"));
}

// No opinion counts as a check scoring 0: beside the limits' 100 the average is 50.
TEST_F(EnginePlugInTest, NoOpinionScoresZeroAndCountsAsOneCheck) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(5);
    // 201 is the module's answer for no opinion. Two checks then count, 100 from the limits and 0
    // from the plug-in, and (100 + 0) / 2 is 50. The pairs still match, as these limits set no
    // minimum score.
    m_module->MatchResult = 201;
    const auto matches = RunSelection(PlugInSelector(*host, true), {oids[0]});
    ASSERT_EQ(matches.size(), 4u);
    for (const auto& match : matches)
        EXPECT_DOUBLE_EQ(match.Score, 50.0);
}

TEST_F(EnginePlugInTest, NotANumberFailsThePlugInCheck) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(5);
    // The module is asked for all four pairs, yet none becomes a match: a score that is not a
    // number counts as a failed check and never enters an average.
    m_module->Score = std::nanf("");
    EXPECT_TRUE(RunSelection(PlugInSelector(*host, false), {oids[0]}).empty());
    EXPECT_EQ(m_module->Match, 4);
}

namespace {

// Counts how often the checks ask for the engine's plug-in list.
class CCountingQueries : public CTQEngineSelQueries {
public:
    using CTQEngineSelQueries::CTQEngineSelQueries;
    std::vector<CTQMatchPlugIn*> GetMatchPlugIns() override {
        ++Calls;
        return CTQEngineSelQueries::GetMatchPlugIns();
    }
    int Calls = 0;
};

} // namespace

// Once to prepare and once to finish, however many pairs are checked.
TEST_F(EnginePlugInTest, RunTakesThePlugInListOncePerStep) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(30);
    // Shared with the selection engine, so that the test can still read the counter after the run.
    auto queries = std::make_shared<CCountingQueries>(&m_engine);
    CTQSelEngine engine(&m_engine, queries);
    ASSERT_EQ(engine.InitSelection(PlugInSelector(*host, false), {{oids[0], 0, CTQURI()}}), TQErr::Ok);
    CTQResultSet results;
    ASSERT_EQ(engine.Run(results), TQErr::Ok);
    // 30 files less the original make 29 pairs, against 2 requests for the list. A request per
    // pair would show here at once.
    EXPECT_EQ(m_module->Match, 29);
    EXPECT_EQ(queries->Calls, 2);
}

// Initialising again takes the plug-ins of the new selector only: the same criterion is
// not prepared into the list twice, and a selector without it leaves the plug-in out.
TEST_F(EnginePlugInTest, SecondInitialisationDropsTheFirstsPlugIns) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(5);
    const std::vector<STQFileDescriptor> originals{{oids[0], 0, CTQURI()}};
    CTQSelector plain;
    plain.Properties().NeedsOriginals = true;
    CTQSelEngine engine(&m_engine);
    ASSERT_EQ(engine.InitSelection(PlugInSelector(*host, false), originals), TQErr::Ok);
    // Were the first plug-in entry kept, the run below would match each of the four pairs twice
    // and count 8.
    ASSERT_EQ(engine.InitSelection(PlugInSelector(*host, false), originals), TQErr::Ok);
    CTQResultSet results;
    ASSERT_EQ(engine.Run(results), TQErr::Ok);
    EXPECT_EQ(m_module->Match, 4);
    ASSERT_EQ(engine.InitSelection(plain, originals), TQErr::Ok);
    ASSERT_EQ(engine.Run(results), TQErr::Ok);
    // One prepare for each initialisation with the criterion and none for the plain one. Match
    // stays at 4 because the second run no longer asks the plug-in.
    EXPECT_EQ(m_module->MatchPrepare, 2);
    EXPECT_EQ(m_module->Match, 4);
}

// A plug-in takes the run to one worker; its slow batch still reports progress while it is
// checked, and a cancel ends the run without checking the rest of the batch.
TEST_F(EnginePlugInTest, SlowPlugInBatchReportsProgressAndCancels) {
    CTQMatchPlugIn* host = CreateWithPlugIn();
    const auto oids = AddFiles(40);
    // At 50 ms a pair the 39 pairs would take about two seconds, long enough for progress to be
    // reported while the batch is still being checked.
    m_module->MatchDelayMs = 50;
    CCancellingEngine engine(&m_engine, CTQSelEngine::StateMain);
    engine.SetWorkers(8);
    ASSERT_EQ(engine.InitSelection(PlugInSelector(*host, false), {{oids[0], 0, CTQURI()}}), TQErr::Ok);
    CTQResultSet results;
    // A cancelled run also returns Ok, so only Aborted tells it from a complete one.
    EXPECT_EQ(engine.Run(results), TQErr::Ok);
    EXPECT_TRUE(engine.Aborted());
    ASSERT_EQ(engine.Progress.size(), 3u); // 0 at the start, one in the batch, 100 at the end
    EXPECT_EQ(engine.Progress[0], 0u);
    EXPECT_GT(engine.Progress[1], 0u);
    EXPECT_LT(engine.Progress[1], 100u);
    // Fewer than the 39 possible pairs shows that the rest of the batch was skipped, and the
    // plug-in is still finished once after the cancel.
    EXPECT_LT(m_module->Match, 39);
    EXPECT_EQ(m_module->MatchFinish, 1);
}
