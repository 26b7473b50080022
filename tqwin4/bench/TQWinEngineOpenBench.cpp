// Opening a database of 100,000 files through the document engine against the catalog
// engine's own open of it: what the document engine adds (the lock, the reserve file, the
// free-space test, its application data, persistent data and filters) must stay small
// beside loading the catalog. And the free-space guard, asked before every file a scan
// adds, against the one statvfs it cannot do without.
#include "BigWinCatalog.h"
#include "TQWinEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/statvfs.h>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 100;

// The database, made once: created by a document engine, filled with the catalog records
// and opened once more, so that every timed open finds its filters and persistent data.
const CTQEngine::STQCreateInfo& BenchDatabase() {
    static QTemporaryDir dir;
    static const CTQEngine::STQCreateInfo info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder);
    return info;
}

template <class Engine, class OpenOp> void TimedOpens(benchmark::State& state, OpenOp open) {
    const CTQEngine::STQCreateInfo& info = BenchDatabase();
    Engine engine;
    for (auto _ : state) {
        if (open(engine, info) != 10001) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        engine.Close();
        state.ResumeTiming();
    }
    state.counters["files"] = Folders * FilesPerFolder;
}

void BM_WinEngineOpen100k(benchmark::State& state) {
    TimedOpens<CTQWinEngine>(state, [](CTQWinEngine& e, const auto& info) { return e.Open(info); });
}
BENCHMARK(BM_WinEngineOpen100k)->Unit(benchmark::kMillisecond);

void BM_CoreEngineOpen100k(benchmark::State& state) {
    TimedOpens<CTQEngine>(state,
                          [](CTQEngine& e, const auto& info) { return e.Open(info, nullptr, 0); });
}
BENCHMARK(BM_CoreEngineOpen100k)->Unit(benchmark::kMillisecond);

struct GuardedEngine : CTQWinEngine {
    using CTQWinEngine::CheckDiskSpace;
};

void BM_CheckDiskSpace(benchmark::State& state) {
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    info.Path = dir.filePath(u"guard.tqd4"_qs);
    GuardedEngine engine;
    engine.Create(info, {}, QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.CheckDiskSpace(CTQWinEngine::DiskSpaceNeed, true));
}
BENCHMARK(BM_CheckDiskSpace);

void BM_Statvfs(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path());
    for (auto _ : state) {
        struct statvfs info {};
        benchmark::DoNotOptimize(statvfs(path.constData(), &info));
        benchmark::DoNotOptimize(info.f_bavail * info.f_frsize);
    }
}
BENCHMARK(BM_Statvfs);

} // namespace
