// The on-line check of a thumbnail window's files: 100,000 files in 1,000 folders. With a
// warm cache it should cost about one hash look-up per file; with a cold one about one
// stat per distinct folder.
#include "BigWinCatalog.h"
#include "TQWinEngine.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <numeric>
#include <sys/stat.h>
#include <unordered_map>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 100;

QString FolderPath(const QTemporaryDir& dir, uint32_t folder) {
    return dir.filePath(QStringLiteral("f%1").arg(folder));
}

// An open database whose folders are real folders on this machine's disk, recorded with
// its volume.
struct SBench {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> files;
    bool ok = false;

    SBench() {
        ok = OpenBigCatalog(dir, engine, Folders, FilesPerFolder) == 10001 && Relocate();
        files.resize(Folders * FilesPerFolder);
        std::iota(files.begin(), files.end(), 1u);
    }
    bool Relocate() {
        QString label, serial;
        if (!engine.FileSys().GetFolderMediaInfo(CTQURI(dir.path(), true), label, serial))
            return false;
        CTQEngine& core = engine;
        for (uint32_t f = 1; f <= Folders; ++f) {
            const QString path = FolderPath(dir, f);
            if (!QDir().mkpath(path) ||
                core.RenameFolder(f, CTQURI(path, true), label, serial) != 10001)
                return false;
        }
        return true;
    }
};

SBench& Bench() {
    static SBench bench;
    return bench;
}

void CheckOnline(benchmark::State& state, bool warm) {
    SBench& bench = Bench();
    if (!bench.ok) {
        state.SkipWithError("the database could not be made");
        return;
    }
    CTQFileSystemAccessor& fsa = bench.engine.FileSys();
    fsa.ClearCache();
    std::vector<uint32_t> files = bench.files;
    fsa.CheckOnline(files);
    for (auto _ : state) {
        if (!warm)
            fsa.ClearCache();
        files = bench.files;
        if (fsa.CheckOnline(files) != 10001 || files.size() != bench.files.size()) {
            state.SkipWithError("files were found off line");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Folders * FilesPerFolder);
}

void BM_CheckOnlineWarm(benchmark::State& state) {
    CheckOnline(state, true);
}
BENCHMARK(BM_CheckOnlineWarm)->Unit(benchmark::kMillisecond);

void BM_CheckOnlineCold(benchmark::State& state) {
    CheckOnline(state, false);
}
BENCHMARK(BM_CheckOnlineCold)->Unit(benchmark::kMillisecond);

// The floor of the warm check: one hash look-up per file.
void BM_HashLookupPerFile(benchmark::State& state) {
    std::unordered_map<uint32_t, uint32_t> folderOf;
    for (uint32_t oid = 1; oid <= Folders * FilesPerFolder; ++oid)
        folderOf.emplace(oid, (oid - 1) / FilesPerFolder + 1);
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint32_t oid = 1; oid <= Folders * FilesPerFolder; ++oid)
            sum += folderOf.find(oid)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Folders * FilesPerFolder);
}
BENCHMARK(BM_HashLookupPerFile)->Unit(benchmark::kMillisecond);

// The floor of the cold check: one stat per distinct folder.
void BM_StatPerFolder(benchmark::State& state) {
    SBench& bench = Bench();
    std::vector<QByteArray> paths;
    for (uint32_t f = 1; f <= Folders; ++f)
        paths.push_back(QFile::encodeName(FolderPath(bench.dir, f)));
    for (auto _ : state) {
        struct stat st;
        for (const QByteArray& path : paths)
            benchmark::DoNotOptimize(::stat(path.constData(), &st));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Folders * FilesPerFolder);
}
BENCHMARK(BM_StatPerFolder)->Unit(benchmark::kMillisecond);

} // namespace
