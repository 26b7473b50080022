// The change receiver against the bare system calls it stands on: starting over the
// folders of a million-file catalog against adding the same inotify watches in a loop,
// and queueing on a full queue against plain deque pushes.
#include "foundation/ShellNotifyHandler.h"

#include "BenchApplication.h"
#include "BigWinCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <deque>
#include <sys/inotify.h>
#include <unistd.h>
#include <benchmark/benchmark.h>

namespace {

// Times a change receiver in two pairs of benchmarks, each pair setting the handler beside a plain
// equivalent doing like work. The start pair shares one static catalog, built by whichever
// benchmark asks for it first and before its timed loop begins. The queue pair needs no catalog:
// both feed the same generated events, made before timing, so formatting the strings is not
// measured.
constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr int Events = 100000;

QCoreApplication& App() { return BenchApplication(); }

// A catalog of 10,000 folders of 100 files each, whose folders exist on disk.
struct SCatalogOnDisk {
    SCatalogOnDisk() {
        App();
        for (uint32_t f = 1; f <= Folders; ++f) {
            paths.push_back(QFile::encodeName(QStringLiteral("%1/%2").arg(tree.path()).arg(f)));
            QDir().mkdir(QString::fromUtf8(paths.back()));
        }
        // The directories must be made before this, since the catalog is given the same root they
        // stand under.
        engine.Open(MakeBigCatalog(db, Folders, FilesPerFolder,
                                   [](uint32_t, uint32_t i) { return BenchFileName(i); }, tree.path()));
    }
    // Members are destroyed in reverse order, so the engine goes before the two temporary
    // directories are deleted from under it.
    QTemporaryDir db;
    QTemporaryDir tree;
    CTQWinEngine engine;
    std::vector<QByteArray> paths;
};

SCatalogOnDisk& Catalog() {
    static SCatalogOnDisk catalog;
    return catalog;
}

void BM_StartOverCatalog(benchmark::State& state) {
    SCatalogOnDisk& catalog = Catalog();
    CShellNotifyHandler handler;
    for (auto _ : state) {
        handler.Start(nullptr, &catalog.engine, 0);
        benchmark::DoNotOptimize(handler.WatchCount());
    }
    state.counters["watches"] = double(handler.WatchCount());
}
BENCHMARK(BM_StartOverCatalog)->Unit(benchmark::kMillisecond);

void BM_InotifyAddWatchLoop(benchmark::State& state) {
    const SCatalogOnDisk& catalog = Catalog();
    for (auto _ : state) {
        // A new descriptor for each pass: adding a path again on the same one would only update
        // its existing watch.
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QByteArray& path : catalog.paths)
            benchmark::DoNotOptimize(inotify_add_watch(fd, path.constData(), IN_CREATE | IN_DELETE |
                                                       IN_MOVE | IN_CLOSE_WRITE | IN_ATTRIB));
        ::close(fd);
    }
}
BENCHMARK(BM_InotifyAddWatchLoop)->Unit(benchmark::kMillisecond);

// A mix of what a busy folder reports: new files, replaced files, folder updates.
std::vector<SShellNotifyEvent> EventMix() {
    std::vector<SShellNotifyEvent> events(Events);
    const int codes[] = {ShellNotifyCode::Create, ShellNotifyCode::UpdateItem, ShellNotifyCode::Delete,
                         ShellNotifyCode::Attributes, ShellNotifyCode::UpdateDir};
    for (int i = 0; i < Events; ++i) {
        // 5, 97 and 1013 share no factor, so a code and path pair would first repeat after 491,305
        // events, beyond the 100,000 made. Event 98,261 has the path of event 0 but code index 1
        // instead of 0.
        events[i].event = codes[i % 5];
        events[i].path = QStringLiteral("/photos/%1/IMG_%2.JPG").arg(i % 97).arg(i % 1013);
        events[i].folder = QStringLiteral("/photos/%1/").arg(i % 97);
    }
    return events;
}

void BM_AddEventFullQueue(benchmark::State& state) {
    const std::vector<SShellNotifyEvent> events = EventMix();
    // Kept across passes and not drained here, so later passes begin with what earlier ones left
    // queued.
    CShellNotifyHandler handler;
    for (auto _ : state) {
        for (const SShellNotifyEvent& e : events)
            handler.AddEvent(e);
        benchmark::DoNotOptimize(handler.HasPendingEvents());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Events);
}
BENCHMARK(BM_AddEventFullQueue)->Unit(benchmark::kMillisecond);

void BM_DequePushFullQueue(benchmark::State& state) {
    const std::vector<SShellNotifyEvent> events = EventMix();
    std::deque<SShellNotifyEvent> queue(events.begin(), events.begin() + 500);
    for (auto _ : state) {
        for (const SShellNotifyEvent& e : events) {
            // Removing one before each push holds the length at 500.
            queue.pop_front();
            queue.push_back(e);
        }
        benchmark::DoNotOptimize(queue.back());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Events);
}
BENCHMARK(BM_DequePushFullQueue)->Unit(benchmark::kMillisecond);

} // namespace
