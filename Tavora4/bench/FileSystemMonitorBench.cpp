// The folder watch against the inotify tree it stands on: 10,000 files written into 100
// watched folders, read through the monitor and through a bare tree watching the same
// folders; and the heap the monitor takes per watched folder.
#include "document/FileSystemMonitor.h"

#include "BenchApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int Folders = 100;
constexpr int FilesPerFolder = 100;
// A file written is created and then closed after writing.
constexpr uint64_t EventsPerFile = 2;

struct SWatchedTree {
    SWatchedTree() {
        BenchApplication();
        for (int f = 0; f < Folders; ++f) {
            folders.push_back(dir.filePath(QString::number(f)));
            QDir().mkdir(folders.back());
        }
    }
    // Writes the files of one round into the folders from first to last.
    void Write(int round, int first, int last) {
        for (int f = first; f < last; ++f)
            for (int i = 0; i < FilesPerFolder; ++i) {
                QFile file(folders[f] + QStringLiteral("/r%1_%2.jpg").arg(round).arg(i));
                file.open(QIODevice::WriteOnly);
                file.write("x");
            }
    }
    void Clear() {
        for (const QString& folder : folders)
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                QFile::remove(folder + u'/' + name);
    }
    QTemporaryDir dir;
    QStringList folders;
};

template <class Count>
void ReadAll(const Count& count, uint64_t target) {
    while (count() < target)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The files are written in halves, each read before the next is written, so that the
// kernel's queue (16,384 events by default) never overflows; the writing is not timed.
template <class Count>
void WriteAndRead(benchmark::State& state, SWatchedTree& tree, int round, const Count& count) {
    for (int half = 0; half < 2; ++half) {
        state.PauseTiming();
        tree.Write(round, half * Folders / 2, (half + 1) * Folders / 2);
        state.ResumeTiming();
        ReadAll(count, EventsPerFile * FilesPerFolder * Folders / 2 * uint64_t(half + 1));
    }
}

void BM_MonitorReadsCreations(benchmark::State& state) {
    SWatchedTree tree;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tree.Clear();
        CFileSystemMonitor monitor;
        for (int f = 0; f < Folders; ++f)
            monitor.AddFolder(tree.folders[f], uint32_t(f + 1));
        monitor.Start();
        state.ResumeTiming();
        WriteAndRead(state, tree, ++round, [&] { return monitor.ChangesSeen(); });
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Folders * FilesPerFolder);
}
BENCHMARK(BM_MonitorReadsCreations)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_BareTreeReadsCreations(benchmark::State& state) {
    SWatchedTree tree;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tree.Clear();
        uint64_t seen = 0;
        CInotifyTree bare({[&](int, const QString&, const QString&) { ++seen; }, [] {}, [](int, const QString&) {}});
        bare.Open();
        for (const QString& folder : tree.folders)
            bare.Watch(folder);
        state.ResumeTiming();
        WriteAndRead(state, tree, ++round, [&] { return seen; });
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Folders * FilesPerFolder);
}
BENCHMARK(BM_BareTreeReadsCreations)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The heap bytes of the monitor's records, path index and watches per folder.
void BM_MonitorHeapPerFolder(benchmark::State& state) {
    SWatchedTree tree;
    size_t perFolder = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        CFileSystemMonitor monitor;
        for (int f = 0; f < Folders; ++f)
            monitor.AddFolder(tree.folders[f], uint32_t(f + 1));
        monitor.Start();
        perFolder = (mallinfo2().uordblks - before) / Folders;
        benchmark::DoNotOptimize(monitor.IsRunning());
    }
    state.counters["heap_bytes_per_folder"] = double(perFolder);
}
BENCHMARK(BM_MonitorHeapPerFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
