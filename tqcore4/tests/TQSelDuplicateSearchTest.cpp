#include "SelEngineRunFixture.h"

#include "../selection/TQSelDuplicateIndex.h"
#include "SelFileSize.h"
#include "TQSelMatcher.h"
#include "TQSelWeights.h"

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr uint32_t kFiles = 400;
#else
constexpr uint32_t kFiles = 1500;
#endif

constexpr int kGrid = STQMatchInfo::GridSize;

unsigned char Clamp(int value) {
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// Photograph-like signatures: smooth gradients, so that unrelated ones score in the middle
// range; a quarter of them copies of an earlier one with noise of growing strength, some
// mirrored or turned, some with one cell far off; the rest random bytes.
std::vector<STQDBRec_3> Signatures(uint32_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<STQDBRec_3> shapes(count);
    for (uint32_t i = 0; i < count; ++i) {
        STQMatchInfo& info = shapes[i].MatchInfo;
        if (i % 4 == 3) {
            const STQMatchInfo& base = shapes[random() % i].MatchInfo;
            const int noise = int(random() % 16);
            const int turn = int(random() % 8); // 4 to 7: as is
            const bool farCell = random() % 5 == 0;
            for (int row = 0; row < kGrid; ++row) {
                for (int column = 0; column < kGrid; ++column) {
                    const int r = (turn & 2) && turn < 4 ? kGrid - 1 - row : row;
                    const int c = (turn & 1) && turn < 4 ? kGrid - 1 - column : column;
                    const ShapeColorInfo& from = base.Cells[STQMatchInfo::CellIndex(r, c)];
                    ShapeColorInfo& to = info.Cells[STQMatchInfo::CellIndex(row, column)];
                    const auto jitter = [&] { return noise ? int(random() % (2 * noise + 1)) - noise : 0; };
                    to = {Clamp(from.C1 + jitter()), Clamp(from.C2 + jitter()), Clamp(from.C3 + jitter()), from.B};
                }
            }
            if (farCell)
                info.Cells[STQMatchInfo::CellIndex(8, 12)].C1 ^= 0xC0;
        } else if (i % 4 == 2) {
            auto* bytes = reinterpret_cast<unsigned char*>(&info);
            for (size_t b = 0; b < sizeof info; ++b)
                bytes[b] = static_cast<unsigned char>(random());
        } else {
            const int base[3] = {int(random() % 256), int(random() % 256), int(random() % 256)};
            const int slope[3] = {int(random() % 9) - 4, int(random() % 9) - 4, int(random() % 9) - 4};
            for (int row = 0; row < kGrid; ++row) {
                for (int column = 0; column < kGrid; ++column) {
                    ShapeColorInfo& cell = info.Cells[STQMatchInfo::CellIndex(row, column)];
                    cell.C1 = Clamp(base[0] + slope[0] * row);
                    cell.C2 = Clamp(base[1] + slope[1] * column);
                    cell.C3 = Clamp(base[2] + slope[2] * (row - column));
                    cell.B = static_cast<unsigned char>(random() % 101);
                }
            }
        }
    }
    return shapes;
}

CTQSelector DuplicateSearch(int32_t minScore, bool mirrored, bool withFileSize = false) {
    CTQSelector selector;
    SSelMatch match;
    match.Reset();
    match.Algorithm = 0;
    match.FindMirrored = mirrored ? 1 : 0;
    PutFeature(selector, match);
    SSelLimits limits;
    limits.Reset();
    limits.MinScore = minScore;
    limits.MaxResults = 100000;
    PutFeature(selector, limits);
    if (withFileSize) {
        SSelFileSize size;
        size.Reset();
        PutFeature(selector, size);
    }
    selector.Properties().NeedsOriginals = true;
    return selector;
}

class SelDuplicateSearchTest : public SelEngineRunTest {
protected:
    void AddSignatures(const std::vector<STQDBRec_3>& shapes) {
        CSQLiteTransaction transaction(m_engine.DB(), true);
        ASSERT_TRUE(transaction.BeginTrans());
        CTQBlobStore store;
        ASSERT_EQ(store.Attach(QStringLiteral("b4ttqd2"), false, m_engine.DB()), 0);
        uint32_t folder = 0;
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (i % 500 == 0)
                folder = AddFolder(QString("file:///pics/%1/").arg(i / 500), "disk");
            const uint32_t oid = AddFile(folder, QString("f%1.jpg").arg(i), uint32_t(i), 1000 + uint32_t(i % 7));
            ASSERT_EQ(store.Set(oid, &shapes[i], sizeof shapes[i], false), 0);
            m_oids.push_back(oid);
        }
        store.Close();
        ASSERT_TRUE(transaction.Commit());
    }
    std::vector<STQFileDescriptor> EveryFile() const {
        std::vector<STQFileDescriptor> originals;
        for (uint32_t oid : m_oids)
            originals.push_back({oid, 0, CTQURI()});
        return originals;
    }
    QByteArray Run(bool pruned, const CTQSelector& selector, size_t* matches) {
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(4);
        engine.SetPruned(pruned);
        EXPECT_EQ(engine.InitSelection(selector, EveryFile()), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        *matches = 0;
        for (const auto& entry : results.Properties().Entries)
            *matches += entry.Matches.size();
        CTQMemFile stream(false, 65536, 65536);
        stream << results;
        return QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()), int(stream.GetFileSize()));
    }
};

} // namespace

// Every file an original: the pruned search finds exactly the matches of the search that
// compares every pair, from limits where most pairs pass to limits only near copies reach.
TEST_F(SelDuplicateSearchTest, PrunedSearchGivesTheResultOfEveryPair) {
    AddSignatures(Signatures(kFiles, 17));
    for (const bool mirrored : {false, true}) {
        for (const int32_t minScore : {60, 90, 98, 100}) {
            SCOPED_TRACE(testing::Message() << "mirrored " << mirrored << ", limit " << minScore);
            const CTQSelector selector = DuplicateSearch(minScore, mirrored);
            size_t all = 0, pruned = 0;
            const QByteArray exhaustive = Run(false, selector, &all);
            EXPECT_EQ(Run(true, selector, &pruned), exhaustive);
            EXPECT_EQ(pruned, all);
            if (minScore <= 90) {
                EXPECT_GT(all, size_t(kFiles));
            } // the limit lets many pairs through
        }
    }
}

// A check averaged before the match can lift a low match score: nothing is left out.
TEST_F(SelDuplicateSearchTest, AveragedCheckBeforeTheMatchTurnsPruningOff) {
    AddSignatures(Signatures(200, 5));
    const CTQSelector selector = DuplicateSearch(90, true, true);
    size_t all = 0, pruned = 0;
    EXPECT_EQ(Run(true, selector, &pruned), Run(false, selector, &all));
    EXPECT_EQ(pruned, all);
}

// The bound never leaves out a pair the matcher lets reach the sum: every pair of the
// signatures above, each budget, both orientations.
TEST(SelDuplicateIndexTest, KeepsEveryPairThatReachesTheSum) {
    const std::vector<STQDBRec_3> shapes = Signatures(250, 3);
    for (const bool mirrored : {false, true}) {
        SSelMatch match;
        match.Reset();
        match.Algorithm = 0;
        match.FindMirrored = mirrored ? 1 : 0;
        STQSelWeights weights;
        weights.Fill(0, nullptr);
        CTQSelMatcher matcher;
        matcher.Setup(match, weights);
        for (const int budget : {0, 765, 9562}) {
            CTQSelDuplicateIndex index;
            index.Build(shapes, mirrored, budget);
            size_t kept = 0, reaching = 0;
            std::vector<uint32_t> found;
            for (const STQDBRec_3& candidate : shapes) {
                index.Find(candidate.MatchInfo, found);
                kept += found.size();
                ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
                for (uint32_t k = 0; k < shapes.size(); ++k) {
                    const double score = matcher.Duplicates(shapes[k].MatchInfo, candidate.MatchInfo);
                    if (score * 191.25 + 1e-6 < 19125 - budget)
                        continue;
                    ++reaching;
                    ASSERT_TRUE(std::binary_search(found.begin(), found.end(), k))
                        << "budget " << budget << " mirrored " << mirrored;
                }
            }
            EXPECT_GE(kept, reaching);
            if (budget == 0) {
                EXPECT_LT(kept, shapes.size() * shapes.size() / 10);
            } // it does leave pairs out
        }
    }
}
