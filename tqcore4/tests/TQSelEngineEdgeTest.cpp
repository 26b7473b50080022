#include "SelEngineRunFixture.h"

#include "CancellingEngine.h"
#include "SelFolders.h"
#include "TQEngine.h"

#include <filesystem>

namespace {

class SelEngineEdgeTest : public SelEngineRunTest {
protected:
    // Files by (CRC-32, size), without signatures.
    std::vector<uint32_t> AddChecksummed(std::initializer_list<std::pair<uint32_t, uint32_t>> files) {
        const uint32_t folder = AddFolder("file:///sums/", "disk");
        std::vector<uint32_t> oids;
        for (const auto& [crc, size] : files)
            oids.push_back(AddFile(folder, QString("s%1.jpg").arg(oids.size()), crc, size));
        return oids;
    }
    // Active limits drop the originals without matches that OnlyWithMatches hides.
    static CTQSelector Identical(bool onlyWithMatches, bool active = false) {
        CTQSelector selector;
        SSelLimits limits;
        limits.Reset();
        limits.Active = active;
        limits.IdenticalOnly = 1;
        limits.OnlyWithMatches = onlyWithMatches ? 1 : 0;
        PutFeature(selector, limits);
        selector.Properties().NeedsOriginals = true;
        return selector;
    }
    CTQResultSet Run(const CTQSelector& selector, const std::vector<STQFileDescriptor>& originals,
                     uint32_t expected = TQErr::Ok) {
        CRecordingEngine engine(&m_engine);
        EXPECT_EQ(engine.InitSelection(selector, originals), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), expected);
        return results;
    }
    static std::vector<STQFileDescriptor> Descriptors(std::initializer_list<uint32_t> oids) {
        std::vector<STQFileDescriptor> descriptors;
        for (uint32_t oid : oids)
            descriptors.push_back({oid, 0, CTQURI()});
        return descriptors;
    }
    static std::vector<uint32_t> MatchOids(const STQResultSetEntry& entry) {
        std::vector<uint32_t> oids;
        for (const auto& match : entry.Matches)
            oids.push_back(match.Oid);
        std::sort(oids.begin(), oids.end());
        return oids;
    }
};

// Threads of the process, and open descriptors of the database file (one per connection).
std::pair<int, int> ThreadsAndConnections(const QString& database) {
    namespace fs = std::filesystem;
    const auto count = [](const fs::path& folder, const auto& take) {
        int n = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            n += take(entry) ? 1 : 0;
        return n;
    };
    const fs::path file = fs::canonical(database.toStdString());
    return {count("/proc/self/task", [](const auto&) { return true; }),
            count("/proc/self/fd", [&](const fs::directory_entry& fd) {
                std::error_code error;
                return fs::read_symlink(fd.path(), error) == file;
            })};
}

} // namespace

// Only the same CRC-32 and size as an original match, each with 100.
TEST_F(SelEngineEdgeTest, IdenticalOnlyMatchesSameChecksumAndSize) {
    const auto oids = AddChecksummed({{7, 1000}, {7, 1000}, {7, 999}, {8, 1000}, {7, 1000}});
    const CTQResultSet results = Run(Identical(false), Descriptors({oids[0]}));
    const auto& entries = results.Properties().Entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(MatchOids(entries[0]), (std::vector<uint32_t>{oids[1], oids[4]}));
    for (const auto& match : entries[0].Matches)
        EXPECT_DOUBLE_EQ(match.Score, 100.0);
}

// Originals sharing a checksum each meet every file of their checksum and size but
// themselves, whatever the order of the originals.
TEST_F(SelEngineEdgeTest, ManyOriginalsEachMatchTheFilesOfTheirOwnChecksum) {
    const auto oids = AddChecksummed({{7, 1000}, {8, 1000}, {7, 1000}, {8, 1000}, {7, 999}, {7, 1000}});
    const struct {
        std::vector<size_t> originals;
        std::vector<std::vector<size_t>> matches;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5}, {{2, 5}, {3}, {0, 5}, {1}, {}, {0, 2}}},
        {{5, 3, 0}, {{0, 2}, {1}, {2, 5}}},
    };
    for (const auto& c : cases) {
        std::vector<STQFileDescriptor> originals;
        for (const size_t i : c.originals)
            originals.push_back({oids[i], 0, CTQURI()});
        const CTQResultSet results = Run(Identical(false), originals);
        const auto& entries = results.Properties().Entries;
        ASSERT_EQ(entries.size(), c.originals.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            std::vector<uint32_t> expected;
            for (const size_t i : c.matches[k])
                expected.push_back(oids[i]);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(entries[k].Original.Oid, oids[c.originals[k]]);
            EXPECT_EQ(MatchOids(entries[k]), expected) << k;
        }
    }
}

TEST_F(SelEngineEdgeTest, OriginalsWithoutMatchesAreDroppedAndTheRestRenumbered) {
    const auto oids = AddChecksummed({{7, 10}, {7, 10}, {9, 10}, {5, 10}, {5, 10}});
    const CTQResultSet results = Run(Identical(true), Descriptors({oids[0], oids[2], oids[3]}));
    const auto& entries = results.Properties().Entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Number, 1u);
    EXPECT_EQ(entries[0].Original.Oid, oids[0]);
    EXPECT_EQ(entries[1].Number, 2u);
    EXPECT_EQ(entries[1].Original.Oid, oids[3]);
    EXPECT_EQ(MatchOids(entries[1]), std::vector<uint32_t>{oids[4]});
}

// The base engine makes no record of a file outside the database.
TEST_F(SelEngineEdgeTest, ExternalOriginalFailsWithUnsupported) {
    AddFiles(20, 2);
    const std::vector<STQFileDescriptor> external{{0, 0, CTQURI("file:///elsewhere/a.jpg", true)}};
    CRecordingEngine engine(&m_engine);
    ASSERT_EQ(engine.InitSelection(QuickMatch(100), external), TQErr::Ok);
    EXPECT_TRUE(engine.IsExternalMatch());
    CTQResultSet results;
    EXPECT_EQ(engine.Run(results), 10008u);
    EXPECT_TRUE(results.IsEmpty());
    EXPECT_EQ(engine.States.back(), CTQSelEngine::StateFinished);
}

// Quick matching keeps the limits' defaults: minimum score 75 with limit mode 1.
TEST_F(SelEngineEdgeTest, NoMatchBelowTheMinimumScoreSurvives) {
    AddFiles(400, 13);
    const CTQResultSet results = Run(QuickMatch(5000), Originals({0, 1}));
    size_t matches = 0;
    for (const auto& entry : results.Properties().Entries)
        for (const auto& match : entry.Matches) {
            EXPECT_GE(match.Score, 75.0);
            ++matches;
        }
    EXPECT_GT(matches, 0u);
}

TEST_F(SelEngineEdgeTest, CutOffWithMinimumScoreNeverReturnsLess) {
    CTQSelEngine engine(&m_engine);
    ASSERT_EQ(engine.InitSelection(QuickMatch(500), {}), TQErr::Ok);
    STQResultSetEntry entry;
    entry.Matches = {{1, 0, 90.0}, {2, 0, 70.0}, {3, 0, 80.0}, {4, 0, 60.0}};
    EXPECT_DOUBLE_EQ(engine.ResultCutOff(entry), 80.0);
    EXPECT_EQ(MatchOids(entry), (std::vector<uint32_t>{1, 3}));
    // Rescaled from 150: the last kept 80 stands for 53.3, raised to the minimum.
    entry.Matches = {{1, 0, 150.0}, {2, 0, 120.0}};
    EXPECT_DOUBLE_EQ(engine.ResultCutOff(entry), 75.0);
    EXPECT_EQ(entry.Matches.size(), 2u);
}

// A cut keeps what a stable sort by descending score followed by the limits keeps, in
// that order, for lists crowded with equal scores around the last kept place.
TEST_F(SelEngineEdgeTest, CutOffKeepsTheStableSortsBestInItsOrder) {
    struct SCase {
        int32_t maxResults;
        int32_t limitMode;
        size_t size;
    };
    const SCase cases[] = {{1, 1, 40}, {7, 0, 7}, {7, 0, 8}, {7, 1, 300}, {500, 1, 5500}, {500, 0, 5500},
                           {500, 0, 499}, {3, 0, 0}};
    std::mt19937 random(25);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxResults << " " << c.limitMode << " " << c.size);
        CTQSelector selector = QuickMatch(c.maxResults);
        SSelLimits limits;
        limits.Reset();
        limits.Active = true;
        limits.MaxResults = c.maxResults;
        limits.LimitMode = c.limitMode;
        PutFeature(selector, limits);
        CTQSelEngine engine(&m_engine);
        ASSERT_EQ(engine.InitSelection(selector, {}), TQErr::Ok);
        STQResultSetEntry entry;
        for (uint32_t oid = 1; oid <= c.size; ++oid)
            entry.Matches.push_back({oid, oid % 5, 60.0 + 5.0 * double(random() % 8)});
        std::vector<STQResultSetEntry::SMatch> expected = entry.Matches;
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.Score > b.Score; });
        if (c.limitMode == 1)
            std::erase_if(expected, [&](const auto& m) { return m.Score < limits.MinScore; });
        expected.resize(std::min(expected.size(), size_t(c.maxResults)));
        engine.ResultCutOff(entry);
        ASSERT_EQ(entry.Matches.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(entry.Matches[i].Oid, expected[i].Oid) << i;
            EXPECT_EQ(entry.Matches[i].Score, expected[i].Score) << i;
        }
    }
}

// The readers and their connections belong to the engine: runs reuse them.
TEST_F(SelEngineEdgeTest, TenRunsLeaveThreadsAndConnectionsAsTheyWere) {
    AddFiles(3000, 17);
    const CTQSelector selector = QuickMatch(50);
    RunStream(4, selector, Originals({1}));
    const auto before = ThreadsAndConnections(m_info.Path);
    EXPECT_GT(before.second, 1);
    for (int run = 0; run < 10; ++run)
        RunStream(4, selector, Originals({size_t(run) * 100}));
    EXPECT_EQ(ThreadsAndConnections(m_info.Path), before);
}

// Cut after cut, many originals each collecting matches of every score: what a run keeps is
// the best of all its matches in the order found, as if nothing had been cut on the way.
TEST_F(SelEngineEdgeTest, RepeatedCutsKeepTheBestOfAllMatches) {
    AddFiles(2000, 41);
    std::vector<STQFileDescriptor> originals;
    for (size_t i = 0; i < 110; ++i)
        originals.push_back({m_oids[i * 18], 0, CTQURI()});
    constexpr size_t kKeep = 20;
    const CTQResultSet all = Run(QuickMatch(1'000'000), originals);
    const auto& full = all.Properties().Entries;
    for (uint32_t workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(workers);
        ASSERT_EQ(engine.InitSelection(QuickMatch(int32_t(kKeep)), originals), TQErr::Ok);
        CTQResultSet cut;
        ASSERT_EQ(engine.Run(cut), TQErr::Ok);
        const auto& kept = cut.Properties().Entries;
        ASSERT_EQ(kept.size(), full.size());
        size_t longLists = 0;
        for (size_t k = 0; k < kept.size(); ++k) {
            longLists += full[k].Matches.size() > 2 * kKeep + 500 ? 1 : 0;
            const size_t expected = std::min(kKeep, full[k].Matches.size());
            ASSERT_EQ(kept[k].Matches.size(), expected) << k;
            for (size_t i = 0; i < expected; ++i) {
                EXPECT_EQ(kept[k].Matches[i].Oid, full[k].Matches[i].Oid) << k << " " << i;
                EXPECT_EQ(kept[k].Matches[i].Score, full[k].Matches[i].Score) << k << " " << i;
            }
        }
        EXPECT_GT(longLists, 0u); // lists long enough to be cut more than once on the way
    }
}

// An identical-only run takes its candidates from the checksum index; the walk over every
// file must give the same results and reports. The catalog holds checksums shared by other
// sizes, empty files (an original of size 0 asks for every size of its checksum), files on
// a volume that is not there, and files deleted or given another checksum after they were
// indexed, the last OID among them; the originals repeat and share keys, and a folder
// restriction narrows the candidates.
TEST_F(SelEngineEdgeTest, IdenticalRunsFromTheChecksumIndexMatchTheWalkOverEveryFile) {
    const auto disk = AddChecksummed({{7, 1000}, {7, 1000}, {7, 999}, {8, 1000}, {7, 0}, {7, 0}, {9, 50}, {7, 1000}});
    const uint32_t cd = AddFolder("file:///media/cd/", "cd");
    const uint32_t onCd = AddFile(cd, "c0.jpg", 7, 1000);
    const uint32_t onCdAlone = AddFile(cd, "c1.jpg", 9, 50);
    const uint32_t changed = AddFile(cd, "c2.jpg", 8, 1000);
    const uint32_t gone = AddFile(cd, "c3.jpg", 7, 1000);
    const uint32_t goneLast = AddFile(cd, "c4.jpg", 9, 50);
    ASSERT_EQ(Catalog().RemoveFile(gone), TQErr::Ok);
    ASSERT_EQ(Catalog().RemoveFile(goneLast), TQErr::Ok);
    CTQCatFile file = File(changed);
    file.Properties().CRC = 10;
    ASSERT_EQ(Catalog().UpdateFile(file), TQErr::Ok);

    SSelFolders onDisk;
    onDisk.Reset();
    onDisk.Mode = 1;
    onDisk.Folders = {File(disk[0]).Properties().FolderOid};
    struct SCase {
        std::vector<uint32_t> originals;
        bool onlyWithMatches;
        bool diskOnly;
        uint32_t workers;
        uint32_t code;
    };
    const SCase cases[] = {
        {{disk[0]}, false, false, 1, TQErr::Ok},
        {{disk[0], disk[2], disk[3], disk[4], disk[6], onCd, onCdAlone, changed}, false, false, 4, TQErr::Ok},
        {{disk[4], disk[0], disk[0], onCd, disk[1]}, true, false, 1, TQErr::Ok},
        {{onCd, disk[6], disk[3], changed}, true, true, 4, TQErr::Ok},
        {{disk[7], onCd}, false, true, 1, TQErr::Ok},
        {{disk[0], gone}, false, false, 1, TQErr::NotFound},
        {{disk[0], disk[3], onCd, disk[6]}, true, false, 0, TQErr::Ok},
    };
    const auto run = [&](const SCase& c, bool indexed, std::vector<CTQSelEngine::EState>& states) {
        CTQSelector selector = Identical(c.onlyWithMatches);
        if (c.diskOnly)
            PutFeature(selector, onDisk);
        std::vector<STQFileDescriptor> originals;
        for (const uint32_t oid : c.originals)
            originals.push_back({oid, 0, CTQURI()});
        CRecordingEngine engine(&m_engine);
        engine.SetChecksumIndex(indexed);
        engine.SetWorkers(c.workers);
        EXPECT_EQ(engine.InitSelection(selector, originals), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), c.code);
        states = engine.States;
        CTQMemFile stream(false, 4096, 4096);
        stream << results;
        return std::make_pair(QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()), int(stream.GetFileSize())),
                              results.Properties().Entries);
    };
    size_t matches = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "originals " << c.originals.size() << " code " << c.code);
        std::vector<CTQSelEngine::EState> walked;
        std::vector<CTQSelEngine::EState> indexed;
        const auto [walk, walkEntries] = run(c, false, walked);
        const auto [index, entries] = run(c, true, indexed);
        EXPECT_EQ(index, walk);
        EXPECT_EQ(indexed, walked);
        for (const STQResultSetEntry& entry : entries)
            matches += entry.Matches.size();
        if (&c == &cases[0]) {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(MatchOids(entries[0]), (std::vector<uint32_t>{disk[1], disk[7], onCd}));
        }
    }
    EXPECT_GE(matches, 10u); // the cases are not all empty
}

// A run that drops its originals without matches gives addresses to those it keeps; one
// cancelled while it prepares them keeps every original, each it passed with its address.
TEST_F(SelEngineEdgeTest, TheOriginalsAPreparedRunKeepsHaveTheirAddresses) {
    const auto oids = AddChecksummed({{7, 1000}, {7, 1000}, {8, 1000}, {9, 1000}});
    const CTQSelector selector = Identical(true, true);
    const auto address = [&](uint32_t oid) {
        CTQURI uri;
        EXPECT_EQ(Catalog().GetFileURI(oid, uri), TQErr::Ok);
        return uri.AsString();
    };
    const auto originals = Descriptors({oids[2], oids[0], oids[3]});
    {
        const CTQResultSet results = Run(selector, originals);
        const auto& entries = results.Properties().Entries;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Original.URI.AsString(), address(oids[0]));
    }
    CCancellingEngine engine(&m_engine, CTQSelEngine::StateSorting);
    ASSERT_EQ(engine.InitSelection(selector, originals), TQErr::Ok);
    CTQResultSet results;
    ASSERT_EQ(engine.Run(results), TQErr::Ok);
    const auto& entries = results.Properties().Entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Original.URI.AsString(), address(oids[2]));
    EXPECT_TRUE(entries[1].Original.URI.AsString().isEmpty());
    EXPECT_TRUE(entries[2].Original.URI.AsString().isEmpty());
}
