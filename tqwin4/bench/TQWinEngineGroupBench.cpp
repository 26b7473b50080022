// Adding one file to a category of 1,000,000 files through the document engine (read of
// the stored record, the change mask, the notification) against the catalog engine's
// SetGroup of the same change alone. A scan does this for every file it files into a
// category.
#include "BenchTarget.h"
#include "BigWinCatalog.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t Files = Folders * FilesPerFolder;

// A database of a million files and one category holding all but the last file.
struct SBigCategory {
    QTemporaryDir dir;
    CTQWinEngine engine;
    Target target;
    uint32_t group = 0;

    SBigCategory() {
        App();
        OpenBigCatalog(dir, engine, Folders, FilesPerFolder);
        engine.SetNotifyCallbackWindow(&target, 1);
        CTQGroup category;
        category.Name() = u"Everything"_qs;
        for (uint32_t oid = 1; oid < Files; ++oid)
            category.Images().Set(oid);
        engine.AddGroup(category);
        group = category.Oid();
    }
};

SBigCategory& Big() {
    static SBigCategory big;
    return big;
}

// Each timed call adds the last file; the untimed part takes it out again.
template <class SetOp> void AddOneFile(benchmark::State& state, SetOp set) {
    SBigCategory& big = Big();
    CTQEngine& core = big.engine;
    CTQGroup without;
    core.GetGroup(big.group, without);
    CTQGroup with = without;
    with.Images().Set(Files);
    for (auto _ : state) {
        if (set(big.engine, with) != 10001) {
            state.SkipWithError("SetGroup failed");
            break;
        }
        state.PauseTiming();
        core.SetGroup(without);
        state.ResumeTiming();
    }
}

void BM_WinEngineSetGroupAddsOneFile(benchmark::State& state) {
    AddOneFile(state, [](CTQWinEngine& e, const CTQGroup& g) { return e.SetGroup(g); });
}
BENCHMARK(BM_WinEngineSetGroupAddsOneFile)->Unit(benchmark::kMillisecond);

void BM_CoreEngineSetGroupAddsOneFile(benchmark::State& state) {
    AddOneFile(state, [](CTQWinEngine& e, const CTQGroup& g) { return static_cast<CTQEngine&>(e).SetGroup(g); });
}
BENCHMARK(BM_CoreEngineSetGroupAddsOneFile)->Unit(benchmark::kMillisecond);

} // namespace
