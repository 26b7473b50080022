// Similarity matching over 1,000,000 pairs (1,000 references x 1,000 candidates drawn
// from 2,000 signatures), beside a plain loop summing the absolute byte differences of
// the same pairs, and a whole check of a pair against the quick match alone.

#include "BenchSignatures.h"
#include "TQSelBase.h"
#include "TQSelEngine.h"
#include "TQSelMatcher.h"

#include "TQMemFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// This is also the length of the file list in the whole check, which indexes that list and both
// signature vectors with the same counters.
constexpr int kSide = 1000;

struct SSignatures {
    std::vector<STQDBRec_3> References;
    std::vector<STQDBRec_3> Candidates;
};

// Photograph-like signatures.
const SSignatures& Signatures() {
    // Built on the first call and then shared by the benchmarks that follow. The fixed seed gives
    // the same signatures in every run, so timings of separate runs stay comparable.
    static const SSignatures signatures = [] {
        SSignatures s;
        std::mt19937 random(5);
        for (int i = 0; i < kSide; ++i) {
            s.References.push_back(PhotoShape(random));
            s.Candidates.push_back(PhotoShape(random));
        }
        return s;
    }();
    return signatures;
}

// Calls score(reference, candidate) for each pair, with the candidate in the outer loop. The
// scores are summed and the sum is handed to DoNotOptimize, as the compiler could otherwise drop
// calls whose result is unused.
template <class Score> void Pairs(benchmark::State& state, Score&& score) {
    // Fetched before the timing loop, so that building the signatures is not measured.
    const SSignatures& s = Signatures();
    for (auto _ : state) {
        double sum = 0.0;
        for (const STQDBRec_3& candidate : s.Candidates)
            for (const STQDBRec_3& reference : s.References)
                sum += score(reference, candidate);
        benchmark::DoNotOptimize(sum);
    }
    // An item is one pair, so the reported rates of the benchmarks can be set side by side.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// Reset comes first because the two weights set after it replace its defaults. They are the same
// 30 and 25 as in the whole check below, so that its time can be compared with the bare quick
// match.
CTQSelMatcher DefaultMatcher() {
    SSelMatch match;
    match.Reset();
    match.IntensityWeight = 30;
    match.ColorWeight = 25;
    STQSelWeights weights;
    weights.Fill(0, nullptr);
    CTQSelMatcher matcher;
    matcher.Setup(match, weights);
    return matcher;
}

void BM_PlainAbsoluteDifferences(benchmark::State& state) {
    Pairs(state, [](const STQDBRec_3& a, const STQDBRec_3& b) {
        // The pointer starts at the first channel of the first cell and runs on through 1600
        // bytes, which relies on the cells lying one after another without gaps. The bytes are
        // widened to int before subtracting, so 3 and 250 give 247, and the largest sum, 1600 x
        // 255 = 408,000, fits an int.
        const auto* x = &a.MatchInfo.Cells[0].C1;
        const auto* y = &b.MatchInfo.Cells[0].C1;
        int sum = 0;
        for (int i = 0; i < 1600; ++i)
            sum += std::abs(int(x[i]) - int(y[i]));
        return double(sum);
    });
}

void BM_MatchCSQuick(benchmark::State& state) {
    const CTQSelMatcher m = DefaultMatcher();
    Pairs(state, [&](const STQDBRec_3& a, const STQDBRec_3& b) { return m.Quick(a.MatchInfo, b.MatchInfo); });
}

void BM_MatchCSFuzzy(benchmark::State& state) {
    const CTQSelMatcher m = DefaultMatcher();
    Pairs(state, [&](const STQDBRec_3& a, const STQDBRec_3& b) { return m.Fuzzy(a.MatchInfo, b.MatchInfo); });
}

void BM_MatchDuplicates(benchmark::State& state) {
    const CTQSelMatcher m = DefaultMatcher();
    Pairs(state, [&](const STQDBRec_3& a, const STQDBRec_3& b) { return m.Duplicates(a.MatchInfo, b.MatchInfo); });
}

// The record is taken by value, so setting Active leaves the caller's copy alone. The selector is
// given the stored bytes, so a field must be set before the call to have an effect.
template <class Record> void Add(CTQSelector& selector, Record record) {
    record.Active = true;
    CTQMemFile stream(false, 4096, 4096);
    record.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(Record::Key), stream);
}

// Check with a quick match, relative size, relative dimensions and limits: the frame
// around the matcher, walked as a run walks it (candidate outer, references inner).
void BM_CheckQuickSizeDimensionsLimits(benchmark::State& state) {
    const SSignatures& s = Signatures();
    CTQSelEngine engine(nullptr);
    CTQSelector selector;
    SSelLimits limits;
    limits.Reset();
    Add(selector, limits);
    SSelFileSize size;
    size.Reset();
    size.Mode = 0;
    size.Tolerance = 1000;
    Add(selector, size);
    SSelDimensions dims;
    dims.Reset();
    dims.Mode = 0;
    dims.Tolerance = 900;
    Add(selector, dims);
    SSelMatch match;
    match.Reset();
    match.Algorithm = 2;
    match.IntensityWeight = 30;
    match.ColorWeight = 25;
    Add(selector, match);
    // Init follows the last Add, so the selector it is given already holds all four features.
    CTQSelection& check = *engine.Checks().front();
    check.Init(selector);
    // Pointers into this vector are taken only after it is full. While it grows, a reference from
    // emplace_back may dangle after the next one, so each is used within its own turn.
    std::vector<CTQCatFile> files;
    for (int i = 0; i < kSide; ++i) {
        CTQCatFile& file = files.emplace_back(uint32_t(i + 1), u"IMG_1.jpg"_qs, 1);
        file.Properties().FileSize = 100000 + 37 * i;
        file.Properties().Width = 4000 + i;
        file.Properties().Height = 3000 + i;
    }
    // Check has no parameter for the pair, so the loops below put it into the engine's state
    // through this reference before each call.
    STQSelState& current = engine.State();
    for (auto _ : state) {
        double sum = 0.0;
        for (int c = 0; c < kSide; ++c) {
            // The candidate stays in place for a whole inner loop and only the original changes.
            // Both sides use the same file records, so at c == r a file meets itself, though with
            // two different signatures.
            current.CurrentFile = &files[size_t(c)];
            current.CurrentShape = &s.Candidates[size_t(c)];
            for (int r = 0; r < kSide; ++r) {
                current.CurrentOriginal = &files[size_t(r)];
                current.OriginalShapeInfo = &s.References[size_t(r)];
                // Starts at 0 for each pair, so a check that leaves it unwritten adds nothing to
                // the sum. The return value is not used, so rejected pairs count as items too.
                double score = 0.0;
                check.Check(score, 0.0);
                sum += score;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

} // namespace

BENCHMARK(BM_PlainAbsoluteDifferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchCSQuick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchCSFuzzy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckQuickSizeDimensionsLimits)->Unit(benchmark::kMillisecond);
