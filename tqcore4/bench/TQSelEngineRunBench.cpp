// A quick-match selection (colour and shape, quick mode, one original, default limits)
// over 1,000,000 files with random signatures: the run on 16 workers against one worker
// with one read-ahead thread, and against the quick matcher in a plain loop over the
// same records held in memory. The CPU column is the whole process's; caller_cpu_ms the
// calling thread's per run. The database is built once and kept in
// $TAVORA_BENCH_DIR (else the temporary folder), about 1.7 GB; the runs open it
// read-only and write nothing. Counters: time and memory growth per file.
#include "QuickMatchDatabase.h"
#include "SelMatch.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelEngine.h"
#include "TQSelMatcher.h"
#include "TQSelReaders.h"
#include "TQSelWeights.h"
#include "TQSelector.h"

#include <benchmark/benchmark.h>
#include <future>
#include <time.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFiles = kQuickMatchFiles;
constexpr uint32_t kOriginal = kQuickMatchOriginal;

CTQEngine& Database() {
    static CTQEngine engine;
    static const bool opened = [] {
        CTQEngine::STQCreateInfo info;
        info.Path = QuickMatchDatabase();
        info.ReadOnly = true;
        if (engine.Open(info, nullptr, 0) != TQErr::Ok)
            return false;
        // Every reader maps the database file for itself, and the first run after opening
        // fills the page tables of those mappings (a fault per 64 KB and reader). One run
        // on every worker first, so that the timed runs all start from filled ones.
        CTQSelEngine run(&engine);
        run.InitSelection(QuickMatchSelector(), {{kOriginal, 0, CTQURI()}});
        CTQResultSet results;
        return run.Run(results) == TQErr::Ok;
    }();
    (void)opened;
    return engine;
}

// The CPU time of the calling thread in seconds.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void SetCounters(benchmark::State& state, int64_t grown) {
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
    state.counters["s_per_file"] =
        benchmark::Counter(double(kFiles) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_file"] = double(grown) / kFiles;
}

void BM_QuickMatchRun(benchmark::State& state) {
    CTQEngine& engine = Database();
    if (!engine.IsOpen()) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    const CTQSelector selector = QuickMatchSelector();
    const std::vector<STQFileDescriptor> originals{{kOriginal, 0, CTQURI()}};
    const int64_t before = ResidentBytes();
    int64_t grown = 0;
    double callerSeconds = 0.0;
    for (auto _ : state) {
        const double callerBefore = ThreadSeconds();
        CTQSelEngine run(&engine);
        run.SetWorkers(uint32_t(state.range(0)));
        run.InitSelection(selector, originals);
        CTQResultSet results;
        if (run.Run(results) != TQErr::Ok)
            state.SkipWithError("the run failed");
        callerSeconds += ThreadSeconds() - callerBefore;
        grown = std::max(grown, ResidentBytes() - before);
        benchmark::DoNotOptimize(results);
    }
    SetCounters(state, grown);
    // The calling thread merges every candidate alone: the part of a run no worker shares.
    state.counters["caller_cpu_ms"] = callerSeconds * 1000.0 / double(state.iterations());
}

// The same records in memory, scored by the quick matcher in a loop.
void BM_PlainQuickLoop(benchmark::State& state) {
    CTQEngine& engine = Database();
    if (!engine.IsOpen()) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    const int64_t before = ResidentBytes();
    std::vector<STQDBRec_3> shapes(kFiles);
    std::vector<uint32_t> oids(kFiles);
    for (uint32_t i = 0; i < kFiles; ++i)
        oids[i] = i + 1;
    // The readers serve their batch reads on one of their own threads.
    std::promise<uint32_t> read;
    engine.SelReaders().Post([&] {
        uint32_t code = TQErr::Ok;
        for (uint32_t first = 0; first < kFiles && code == TQErr::Ok; first += 2000)
            code = engine.SelReaders().GetShapeData(&oids[first], 2000, &shapes[first],
                                                             engine.SelReaders().ThreadCount());
        read.set_value(code);
    });
    if (read.get_future().get() != TQErr::Ok) {
        state.SkipWithError("the records could not be read");
        return;
    }
    const int64_t grown = ResidentBytes() - before;
    SSelMatch match;
    match.Reset();
    match.Algorithm = 2;
    STQSelWeights weights;
    weights.Fill(0, nullptr);
    CTQSelMatcher matcher;
    matcher.Setup(match, weights);
    const STQMatchInfo& reference = shapes[kOriginal - 1].MatchInfo;
    for (auto _ : state) {
        double sum = 0.0;
        for (const STQDBRec_3& shape : shapes)
            sum += matcher.Quick(reference, shape.MatchInfo);
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, grown);
}

} // namespace

BENCHMARK(BM_QuickMatchRun)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_PlainQuickLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
