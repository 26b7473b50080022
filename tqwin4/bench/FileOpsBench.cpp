// The file operations against the system's own copy, and the document engine's share of
// a file removal (transaction, XMP, bookmarks, notifications) against the catalog
// engine's removal alone.
#include "BenchTarget.h"
#include "BigCatalog.h"
#include "TQFileFunctions.h"
#include "TQWinEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// 200 × 1,048,576 = 209,715,200 bytes, which still fits the int in which the shift is computed.
constexpr int64_t kFileBytes = 200 << 20;

// A 200 MB file on the disk, and a folder on a memory file system for moves across.
struct SBigFile {
    // Must stay declared before source, whose initializer asks it for the path.
    QTemporaryDir disk;
    QTemporaryDir memory{u"/dev/shm/tavora-bench-XXXXXX"_qs};
    QString source = disk.filePath(u"source.jpg"_qs);
    bool ok = false;

    // Leaves ok false when the memory folder could not be made or the source could not be opened;
    // the accessor benchmarks test ok before they touch the file.
    SBigFile() {
        QFile file(source);
        if (!memory.isValid() || !file.open(QIODevice::WriteOnly))
            return;
        // A block of 1 MiB, so the loop below writes it 200 times.
        const QByteArray block(1 << 20, 'x');
        for (int64_t written = 0; written < kFileBytes; written += block.size())
            file.write(block);
        ok = file.flush();
    }
};

// Built on the first call and then shared by the copy and move benchmarks, so each of them has to
// leave the source at its path.
SBigFile& Big() {
    static SBigFile big;
    return big;
}

// The line goes through the shell, which is why callers put paths in single quotes and can chain
// commands with &&. Any non-zero status marks the benchmark as failed.
void Run(benchmark::State& state, const QString& command) {
    const QByteArray line = QFile::encodeName(command);
    if (std::system(line.constData()) != 0)
        state.SkipWithError("the command failed");
}

void BM_AccessorCopy(benchmark::State& state) {
    SBigFile& big = Big();
    CTQFileSystemAccessor accessor;
    const QString target = big.disk.filePath(u"copy.jpg"_qs);
    for (auto _ : state)
        if (!big.ok || accessor.CopyFileW(CTQURI(big.source, false), CTQURI(target, false),
                                          false) != 10001)
            state.SkipWithError("the copy failed");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
// Wall-clock time, because waiting for the disk, or for a child process in the cp runs, hardly
// shows in this thread's CPU time.
BENCHMARK(BM_AccessorCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CpCopy(benchmark::State& state) {
    SBigFile& big = Big();
    const QString target = big.disk.filePath(u"copy.jpg"_qs);
    // The sync is part of the timed command, so writing the copy back to the disk counts; it runs
    // only if cp succeeded.
    for (auto _ : state)
        Run(state, u"cp --preserve=mode,timestamps '"_qs + big.source + u"' '"_qs + target +
                       u"' && sync '"_qs + target + u"'"_qs);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_CpCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Each round moves the file to the memory file system and, untimed, back.
void BM_AccessorMoveAcross(benchmark::State& state) {
    SBigFile& big = Big();
    CTQFileSystemAccessor accessor;
    const QString target = big.memory.filePath(u"moved.jpg"_qs);
    for (auto _ : state) {
        if (!big.ok || accessor.MoveFileW(CTQURI(big.source, false), CTQURI(target, false),
                                          false) != 10001)
            state.SkipWithError("the move failed");
        state.PauseTiming();
        // The next round, and any later benchmark using Big(), needs the source back at its old
        // path.
        MovePath(target, big.source, true);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_AccessorMoveAcross)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A plain copy leaves the source in place, so unlike the move it needs no untimed way back.
void BM_CpAcross(benchmark::State& state) {
    SBigFile& big = Big();
    const QString target = big.memory.filePath(u"copy.jpg"_qs);
    for (auto _ : state)
        Run(state, u"cp '"_qs + big.source + u"' '"_qs + target + u"'"_qs);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_CpAcross)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

constexpr uint32_t kFolders = 1000;
constexpr uint32_t kPerFolder = 100;
// Ids run in steps of ten from 1: the last is 9,999 × 10 + 1 = 99,991, within the 100,000 stored.
constexpr uint32_t kRemoved = 10000;

// 100,000 files in 1,000 folders; every tenth is removed, one call each.
template <class Remove> void RemoveFiles(benchmark::State& state, Remove remove) {
    App();
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    info.Path = dir.filePath(u"bench.tqd4"_qs);
    CTQWinEngine engine;
    Target target;
    engine.Create(info, {}, QString());
    // Closed while the catalog engine fills the same database; the block below ends that engine
    // before this one opens the file again and loads the records.
    engine.Close();
    {
        CTQEngine core;
        core.Open(info, nullptr, 0);
        StoreBigCatalog(core, kFolders, kPerFolder);
    }
    if (engine.Open(info) != 10001) {
        state.SkipWithError("the database could not be opened");
        return;
    }
    // Set only after opening, so the target receives the notifications of the removals and not
    // those of loading.
    engine.SetNotifyCallbackWindow(&target, 1);
    for (auto _ : state)
        for (uint32_t i = 0; i < kRemoved; ++i)
            if (remove(engine, i * 10 + 1) != 10001)
                state.SkipWithError("a removal failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kRemoved);
}

void BM_WinEngineRemoveFile(benchmark::State& state) {
    RemoveFiles(state, [](CTQWinEngine& engine, uint32_t id) { return engine.RemoveFile(id); });
}
// One iteration already removes all 10,000 files, and a second would ask for the same ids again.
BENCHMARK(BM_WinEngineRemoveFile)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CoreRemoveFile(benchmark::State& state) {
    // The cast makes the call name the base class's RemoveFile on the same object, so set-up and
    // ids are identical in both benchmarks.
    RemoveFiles(state, [](CTQWinEngine& engine, uint32_t id) {
        return static_cast<CTQEngine&>(engine).RemoveFile(id);
    });
}
BENCHMARK(BM_CoreRemoveFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
