// The document's hints reaching a category window of the million-file benchmark catalog:
// 10,000 file removals inside one batch, against showing the remaining list once, up to the
// paint that follows; and the idle update's per-file check of an unchanged folder of
// 100,000 files on disk, against a plain loop of stat over the same paths.
#include "BigThumbViews.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "TQGroup.h"
#include "shell/DocHint.h"
#include "thumbs/ThumbWindow.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr uint32_t kRemovals = 10000;

// Every hundredth file, the ones the batch removes.
bool Removed(uint32_t oid) {
    // With a million files the divisor is 1,000,000 / 10,000 = 100, so 100 and 200 go and 101
    // stays. kRemovals must not exceed Files, or the divisor becomes zero.
    return oid % (bigthumbs::Files / kRemovals) == 0;
}

// Members are destroyed in reverse order, so the window goes before its parent, and both before
// the frame and the catalog they were set up on.
struct SCategoryWindow {
    bigthumbs::SCatalogFirst catalog;
    bigthumbs::SBenchFrame frame;
    QWidget parent;
    CThumbWindow window;
    static constexpr uint32_t Content = 1;

    SCategoryWindow() {
        parent.resize(800, 600);
        window.CreateFor(ContentCategory, &parent, {0, 0, 800, 600});
        window.AttachEngine(&bigthumbs::Big().engine);
        parent.show();
        QApplication::processEvents();
    }
    // Runs before any member is destroyed, while the window's parent and catalog still exist.
    ~SCategoryWindow() { window.Clear(); }
    void Show(const std::vector<uint32_t>& files) {
        window.ShowFiles(files, Content, 1.0);
        // Handles the pending events here, so a timed call includes the paint and an untimed one
        // leaves none behind.
        QApplication::processEvents();
    }
};

void BM_RemovalsInOneBatch(benchmark::State& state) {
    SCategoryWindow shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.Show(bigthumbs::AllFiles());
        state.ResumeTiming();
        shown.window.CheckShownFolder(nullptr, CThumbWindow::HintBatchBegins, nullptr);
        // One hint serves all removals, with only its Id changing. This code removes nothing from
        // the engine itself, so the next iteration can show the full list again.
        CDocHint hint;
        hint.Class = int32_t(CTQWinEngine::CBObjectChanged);
        hint.Code = int32_t(CTQWinEngine::CBFileRemoved);
        for (const uint32_t oid : bigthumbs::AllFiles())
            if (Removed(oid)) {
                hint.Id = oid;
                shown.window.CheckShownFolder(nullptr, CThumbWindow::HintEngine, &hint);
            }
        shown.window.CheckShownFolder(nullptr, CThumbWindow::HintBatchEnds, nullptr);
        QApplication::processEvents();
    }
    // Read after the last batch: 1,000,000 less 10,000 leaves 990,000 once every hint has taken
    // effect.
    state.counters["shown"] = shown.window.GetItemCount();
    state.counters["files"] = double(shown.window.Files().size());
}
// A fixed count limits how often the untimed showing of the full list is repeated.
BENCHMARK(BM_RemovalsInOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same window shown the remaining files once.
void BM_ShowRemainingOnce(benchmark::State& state) {
    SCategoryWindow shown;
    std::vector<uint32_t> remaining;
    for (const uint32_t oid : bigthumbs::AllFiles())
        if (!Removed(oid))
            remaining.push_back(oid);
    for (auto _ : state) {
        state.PauseTiming();
        // Starts from the full list, as the batch does, so the timed call is also a change from
        // all files to the remaining ones.
        shown.Show(bigthumbs::AllFiles());
        state.ResumeTiming();
        shown.Show(remaining);
    }
    state.counters["shown"] = shown.window.GetItemCount();
}
BENCHMARK(BM_ShowRemainingOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr uint32_t kFolderFiles = 100000;

// One folder of empty files on disk, each dated as its record, the folder's record naming
// the volume it lies on.
struct SDiskFolder {
    // Declared before the engine and so destroyed after it: the directory is deleted only once the
    // engine is gone.
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> files;
    std::vector<QByteArray> paths;
    uint32_t folder = 1;

    SDiskFolder() {
        bigthumbs::Application();
        const QString root = dir.filePath(u"photos"_qs);
        // O_CREAT makes files but no directories, so the folder must exist before the loop below.
        QDir().mkpath(root + u"/1"_qs);
        engine.Open(MakeBigCatalog(dir, 1, kFolderFiles, [](uint32_t, uint32_t i) { return BenchFileName(i); }, root));
        CTQFolder record;
        engine.GetFolder(folder, record);
        engine.FileSys().GetFolderMediaInfo(record.URI(), record.MediaID(), record.MediaSerial());
        // The volume's data was filled into a local record and is stored only by this call.
        engine.SetFolder(record);
        engine.GetFolderFiles(folder, files, false);
        for (const uint32_t oid : files) {
            CTQCatFile file;
            CTQURI address;
            engine.GetFile(oid, file);
            engine.GetFileURI(oid, address);
            const QByteArray path = QFile::encodeName(address.WindowsPath());
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            ::close(fd);
            // Access and modification time both take the record's seconds with zero nanoseconds.
            // This comes after the file is created, which would otherwise leave it dated now.
            const timespec times[2] = {{file.Properties().Modified, 0}, {file.Properties().Modified, 0}};
            ::utimensat(AT_FDCWD, path.constData(), times, 0);
            paths.push_back(path);
        }
    }
};

// Built on the first call, before the caller's timed loop, and shared afterwards, so either
// benchmark can also run alone.
SDiskFolder& DiskFolder() {
    static SDiskFolder folder;
    return folder;
}

void BM_IdleCheckOfAnUnchangedFolder(benchmark::State& state) {
    SDiskFolder& disk = DiskFolder();
    bigthumbs::SBenchFrame frame;
    QWidget parent;
    CThumbWindow window;
    parent.resize(800, 600);
    window.CreateFor(ContentFolder, &parent, {0, 0, 800, 600});
    window.AttachEngine(&disk.engine);
    parent.show();
    TavoraApp()->GetSettings()->Data.FolderAutoRefresh = 1;
    window.ShowFiles(disk.files, disk.folder, 1.0);
    QApplication::processEvents();
    bool done = false;
    for (auto _ : state)
        done = window.IdleUpdateFolder();
    state.counters["files"] = double(disk.files.size());
    // Holds the result of the last check only: 1 if it returned true.
    state.counters["ran"] = done ? 1 : 0;
    window.Clear();
}
BENCHMARK(BM_IdleCheckOfAnUnchangedFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: one stat per path.
void BM_StatLoopOverTheFolder(benchmark::State& state) {
    SDiskFolder& disk = DiskFolder();
    int64_t newest = 0;
    for (auto _ : state)
        for (const QByteArray& path : disk.paths) {
            struct stat status {};
            if (::stat(path.constData(), &status) == 0)
                newest = std::max<int64_t>(newest, status.st_mtim.tv_sec);
        }
    // Keeps the result in use, so the compiler can't discard the comparisons. A path whose stat
    // fails leaves it unchanged.
    benchmark::DoNotOptimize(newest);
    state.counters["files"] = double(disk.paths.size());
}
BENCHMARK(BM_StatLoopOverTheFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
