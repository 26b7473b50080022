// Dragging and dropping 100,000 of the million thumbnails of a folder window in light-table
// order, each against a baseline of the same work done bare: reordering with the order
// stored against a stable partition of the OIDs and one store of the order; preparing the
// drag (payload and file list) against looking up the files' addresses alone; and the
// check for vanished files after a move against a plain stat loop over their paths. The
// check and its loop stat files that are there: a second million-file catalog has its
// folders in a folder of its own with the dragged files on disk.
#include "BigThumbWindow.h"
#include "TQFolder.h"
#include "TQResultCodes.h"
#include "TQSortDefinition.h"
#include "TQURI.h"
#include "document/TQOleDataSource.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t Dragged = 100000;
constexpr int Target = 500000;

// Every tenth file.
std::vector<uint32_t> DraggedFiles() {
    std::vector<uint32_t> files;
    files.reserve(Dragged);
    for (uint32_t i = 0; i < Dragged; ++i)
        files.push_back(i * 10 + 1);
    return files;
}

// The catalog's files and folders below a folder of its own, the dragged files there as
// empty files, and each folder's medium the disk's, so that the folders are on line.
struct SDiskCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;

    SDiskCatalog() {
        const CTQEngine::STQCreateInfo info =
            MakeBigCatalog(dir, bigthumbs::Folders, bigthumbs::FilesPerFolder,
                           [](uint32_t, uint32_t i) { return BenchFileName(i); }, dir.filePath(u"photos"_qs));
        engine.SetImageEngine(&bigthumbs::Big().images);
        engine.Open(info);
        for (const uint32_t file : DraggedFiles())
            MakeFile(file);
        for (uint32_t folder = 1; folder <= bigthumbs::Folders; ++folder)
            TakeMedium(folder);
    }
    void MakeFile(uint32_t file) {
        CTQURI uri;
        engine.GetFileURI(file, uri);
        const QString path = uri.WindowsPath();
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile(path).open(QIODevice::WriteOnly);
    }
    void TakeMedium(uint32_t oid) {
        CTQFolder folder;
        engine.GetFolder(oid, folder);
        engine.FileSys().GetFolderMediaInfo(folder.URI(), folder.MediaID(), folder.MediaSerial());
        engine.SetFolder(folder);
    }
};

SDiskCatalog& Disk() {
    static SDiskCatalog disk;
    return disk;
}

QString LightTablePreset(const CTQWinEngine& engine) {
    for (const CTQSortDefinition& definition : engine.SortDefinitions())
        if (definition.IsLightTableSort())
            return definition.Name();
    return QString();
}

// A folder window of the million files in light-table order.
struct SWindow : bigthumbs::SBigThumbWindow {
    SWindow() : SBigThumbWindow(ContentFolder) {
        ShowAll();
        window.SetSortPreset(LightTablePreset(bigthumbs::Big().engine));
        QApplication::processEvents();
    }
    CThumbControlEx& Control() { return *window.GetThumbControl(); }
};

void BM_DropMoveFiles(benchmark::State& state) {
    SWindow shown;
    const std::vector<uint32_t> files = DraggedFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.Control().MoveFiles(Target, 0, files));
    state.counters["shown"] = shown.Control().GetItemCount();
}
BENCHMARK(BM_DropMoveFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DropPartitionAndStoreAlone(benchmark::State& state) {
    bigthumbs::SCatalogFirst catalog;
    CTQWinEngine& engine = bigthumbs::Big().engine;
    std::vector<uint32_t> order = bigthumbs::AllFiles();
    const std::vector<uint32_t> files = DraggedFiles();
    const std::unordered_set<uint32_t> moved(files.begin(), files.end());
    for (auto _ : state) {
        std::stable_partition(order.begin(), order.end(), [&moved](uint32_t oid) { return !moved.count(oid); });
        benchmark::DoNotOptimize(engine.UpdateSortArray(CTQEngine::StoreSort1, 1, order));
    }
}
BENCHMARK(BM_DropPartitionAndStoreAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DragPrepare(benchmark::State& state) {
    bigthumbs::SCatalogFirst catalog;
    CTQWinEngine& engine = bigthumbs::Big().engine;
    const std::vector<uint32_t> files = DraggedFiles();
    for (auto _ : state) {
        CTQOleDataSource source(&engine);
        source.SetItems(files);
        benchmark::DoNotOptimize(source.CacheFormats(CTQOleDataSource::FormatOwn | CTQOleDataSource::FormatFileList));
        benchmark::DoNotOptimize(source.GetData()->data(QString::fromLatin1(CTQOleDataSource::FileListFormat)).size());
    }
}
BENCHMARK(BM_DragPrepare)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DragFileURIsAlone(benchmark::State& state) {
    bigthumbs::SCatalogFirst catalog;
    CTQWinEngine& engine = bigthumbs::Big().engine;
    const std::vector<uint32_t> files = DraggedFiles();
    for (auto _ : state) {
        size_t length = 0;
        for (const uint32_t file : files) {
            CTQURI uri;
            engine.GetFileURI(file, uri);
            length += size_t(uri.AsString().size());
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_DragFileURIsAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DragVanishedCheck(benchmark::State& state) {
    SDiskCatalog& disk = Disk();
    bigthumbs::SBigThumbWindow shown(ContentFolder, &disk.engine);
    const std::vector<uint32_t> files = DraggedFiles();
    for (auto _ : state)
        shown.window.GetThumbControl()->RemoveVanished(files);
    int online = 0;
    for (uint32_t folder = 1; folder <= bigthumbs::Folders; ++folder)
        online += disk.engine.FileSys().IsFolderOnline(folder) == TQErr::Ok ? 1 : 0;
    state.counters["online"] = online;
}
BENCHMARK(BM_DragVanishedCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DragStatLoopAlone(benchmark::State& state) {
    CTQWinEngine& engine = Disk().engine;
    const std::vector<uint32_t> files = DraggedFiles();
    std::vector<QByteArray> paths;
    paths.reserve(files.size());
    for (const uint32_t file : files) {
        CTQURI uri;
        engine.GetFileURI(file, uri);
        paths.push_back(uri.WindowsPath().toLocal8Bit());
    }
    for (auto _ : state) {
        int found = 0;
        for (const QByteArray& path : paths) {
            struct stat status {};
            found += ::stat(path.constData(), &status) == 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
        state.counters["found"] = found;
    }
}
BENCHMARK(BM_DragStatLoopAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
