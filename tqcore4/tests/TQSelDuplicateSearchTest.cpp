#include "SelEngineRunFixture.h"

#include "../selection/TQSelDuplicateIndex.h"
#include "SelFileSize.h"
#include "TQSelMatcher.h"
#include "TQSelWeights.h"

#include <set>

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

// The sampled cell j of 25: row (j / 5) x 4, column (j % 5) x 4.
template <typename Info>
auto& Sampled(Info& info, int j) {
    return info.Cells[STQMatchInfo::CellIndex(j / 5 * 4, j % 5 * 4)];
}

// A pair planted after the random signatures: its copy's sampled cells moved by the given
// channel distances (cell, distance), and whether its duplicate score reaches the limit 98
// (19125 less 765: a cell more than 153 away loses its whole 765).
struct SEdgePair {
    std::vector<std::pair<int, int>> Moves;
    bool Passes = false;
};

// Summed distances of 765 and 766 laid over the sampled cells in several ways: in one cell,
// in one row, one cell per row, every cell, and rows just over and under a fifth.
const std::vector<SEdgePair>& EdgePairs() {
    static const std::vector<SEdgePair> pairs = [] {
        std::vector<SEdgePair> all{
            {{{12, 765}}, true},
            {{{12, 765}, {3, 1}}, false},
            {{{0, 153}, {1, 153}, {2, 153}, {3, 153}, {4, 153}}, true},
            {{{0, 153}, {1, 153}, {2, 153}, {3, 153}, {4, 153}, {5, 1}}, false},
            {{{1, 153}, {6, 153}, {11, 153}, {16, 153}, {21, 153}}, true},
            {{{1, 154}, {6, 153}, {11, 153}, {16, 153}, {21, 153}}, false},
            {{{2, 154}, {7, 154}, {12, 154}, {17, 154}, {22, 149}}, false},
            {{}, true},
        };
        for (const int last : {45, 46}) {
            SEdgePair spread{{}, last == 45};
            for (int j = 0; j < 25; ++j)
                spread.Moves.emplace_back(j, j == 24 ? last : 30);
            all.push_back(spread);
        }
        return all;
    }();
    return pairs;
}

// Random bytes, then each edge pair as a random base and its moved copy (the base's moved
// cells are black, so that every channel can move up).
std::vector<STQDBRec_3> EdgeSignatures(uint32_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<STQDBRec_3> shapes(count);
    const auto randomize = [&](STQDBRec_3& shape) {
        auto* bytes = reinterpret_cast<unsigned char*>(&shape.MatchInfo);
        for (size_t b = 0; b < sizeof shape.MatchInfo; ++b)
            bytes[b] = static_cast<unsigned char>(random());
    };
    for (STQDBRec_3& shape : shapes)
        randomize(shape);
    for (const SEdgePair& pair : EdgePairs()) {
        STQDBRec_3 base;
        randomize(base);
        STQDBRec_3 copy = base;
        for (const auto& [cell, distance] : pair.Moves) {
            Sampled(base.MatchInfo, cell) = {0, 0, 0, Sampled(base.MatchInfo, cell).B};
            ShapeColorInfo& moved = Sampled(copy.MatchInfo, cell);
            moved.C1 = Clamp(std::min(distance, 255));
            moved.C2 = Clamp(std::min(distance - moved.C1, 255));
            moved.C3 = Clamp(distance - moved.C1 - moved.C2);
        }
        shapes.push_back(base);
        shapes.push_back(copy);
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
    QByteArray Run(bool pruned, const CTQSelector& selector, size_t* matches,
                   std::set<std::pair<uint32_t, uint32_t>>* pairs = nullptr) {
        CRecordingEngine engine(&m_engine);
        engine.SetWorkers(4);
        engine.SetPruned(pruned);
        EXPECT_EQ(engine.InitSelection(selector, EveryFile()), TQErr::Ok);
        CTQResultSet results;
        EXPECT_EQ(engine.Run(results), TQErr::Ok);
        *matches = 0;
        for (const auto& entry : results.Properties().Entries) {
            *matches += entry.Matches.size();
            for (const auto& match : entry.Matches) {
                if (pairs)
                    pairs->emplace(entry.Original.Oid, match.Oid);
            }
        }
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

// Pairs at the limit's edge among random signatures: the pruned search gives exactly the
// result of every pair, and without mirroring each pair at the edge is matched both ways
// while each one just past it is not (so the edge is where the fixture puts it).
TEST_F(SelDuplicateSearchTest, PairsAtTheLimitsEdgeAreFoundAsByEveryPair) {
    const std::vector<STQDBRec_3> shapes = EdgeSignatures(300, 41);
    AddSignatures(shapes);
    const size_t planted = shapes.size() - 2 * EdgePairs().size();
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        const CTQSelector selector = DuplicateSearch(98, mirrored);
        size_t all = 0, pruned = 0;
        std::set<std::pair<uint32_t, uint32_t>> matched;
        const QByteArray exhaustive = Run(false, selector, &all, &matched);
        EXPECT_EQ(Run(true, selector, &pruned), exhaustive);
        EXPECT_EQ(pruned, all);
        if (mirrored)
            continue;
        for (size_t p = 0; p < EdgePairs().size(); ++p) {
            const uint32_t base = m_oids[planted + 2 * p], copy = m_oids[planted + 2 * p + 1];
            const bool passes = EdgePairs()[p].Passes;
            EXPECT_EQ(matched.count({base, copy}), passes ? 1u : 0u) << "pair " << p;
            EXPECT_EQ(matched.count({copy, base}), passes ? 1u : 0u) << "pair " << p;
        }
    }
}

// Without mirroring the index finds exactly the references whose summed cell distance is
// within the budget, at the budget of the limit 98, one either side, and zero: a group's
// share rounded the wrong way or a leaf left out of a walk loses pairs at these edges.
TEST(SelDuplicateIndexTest, FindsExactlyTheReferencesWithinTheBudget) {
    const std::vector<STQDBRec_3> shapes = EdgeSignatures(300, 43);
    const auto distance = [](const STQMatchInfo& a, const STQMatchInfo& b) {
        int sum = 0;
        for (int j = 0; j < 25; ++j) {
            const ShapeColorInfo& x = Sampled(a, j);
            const ShapeColorInfo& y = Sampled(b, j);
            sum += std::abs(x.C1 - y.C1) + std::abs(x.C2 - y.C2) + std::abs(x.C3 - y.C3);
        }
        return sum;
    };
    for (const int budget : {0, 764, 765, 766, 5000}) {
        CTQSelDuplicateIndex index;
        index.Build(shapes, false, budget);
        std::vector<uint32_t> found, expected;
        size_t beyondSelf = 0;
        for (const STQDBRec_3& candidate : shapes) {
            index.Find(candidate.MatchInfo, found);
            expected.clear();
            for (uint32_t k = 0; k < shapes.size(); ++k) {
                if (distance(shapes[k].MatchInfo, candidate.MatchInfo) <= budget)
                    expected.push_back(k);
            }
            ASSERT_EQ(found, expected) << "budget " << budget;
            beyondSelf += expected.size() - 1;
        }
        if (budget >= 764) {
            EXPECT_GT(beyondSelf, 0u);
        } // the edge pairs are there to be found
    }
}
