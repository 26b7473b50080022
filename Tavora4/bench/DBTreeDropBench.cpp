// The folder tree's drop target over a database of 1,000,000 files (10 folders of
// 100,000, the first two on disk, the first with its files): a drag of the 100,000 files
// of the first folder hovering 1,000 moves over that folder (every file has to be looked
// at) and 1,000 over the ten folders, against GetFileFolders of the same files once per
// distinct folder; and a drop of those files on the second folder (a move) against the
// file processor run directly on the same list.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/FakeTreeHost.h"
#include "document/FileProcessor.h"
#include "document/TQOleDataSource.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t Folders = 10;
constexpr uint32_t FilesPerFolder = 100000;
constexpr int DraggedFiles = 100000;
constexpr int Moves = 1000;
using FP = CFileProcessor;

// Names unique in the whole database, so that a moved file meets no record of its name.
QString Name(uint32_t oid) { return QStringLiteral("f%1.jpg").arg(oid, 7, 10, QChar(u'0')); }

struct SDropData {
    SDropData() {
        const QString root = dir.filePath(u"photos"_qs);
        info = MakeBigCatalog(dir, Folders, FilesPerFolder, [](uint32_t oid, uint32_t) { return Name(oid); }, root);
        CTQWinEngine settle;
        settle.Open(info);
        a = root + u"/1/"_qs;
        b = root + u"/2/"_qs;
        QDir().mkpath(a);
        QDir().mkpath(b);
        for (uint32_t oid = 1; oid <= uint32_t(DraggedFiles); ++oid) {
            inA.push_back(oid);
            QFile(a + Name(oid)).open(QIODevice::WriteOnly);
        }
    }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    QString a, b;
    const uint32_t aOid = 1, bOid = 2;
    std::vector<uint32_t> inA;
};

SDropData& Data() {
    static SDropData data;
    return data;
}

// The database opened as a document with a shown tree over it, bound as on opening.
struct SDropHost {
    SDropHost() : data(Data()) {
        host.app.LoadFileLinks();
        document = host.Open(data.info.Path);
        engine = document->GetWinEngine();
        treeHost.engine = engine;
        treeHost.settings = host.app.GetSettings();
        treeHost.document = document;
        tree = std::make_unique<CDBRepoTree>(treeHost);
        tree->resize(400, 600);
        tree->show();
        tree->OnDocumentUpdate(2, nullptr);
        tree->Fill(engine, 0);
        tree->expandAll();
        CTQOleDataSource source(engine);
        source.SetItems(data.inA);
        source.CacheFormats(CTQOleDataSource::FormatOwn);
        payload.setData(CTQOleDataSource::Format(), source.GetData()->data(CTQOleDataSource::Format()));
    }
    QPoint At(uint32_t folder) {
        const QModelIndex index = tree->Model().IndexOf(tree->FindFolderItem(folder));
        tree->scrollTo(index);
        return tree->visualRect(index).center();
    }
    void Enter(const QPoint& point) {
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
    }
    bool Over(const QPoint& point) {
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &move);
        return move.isAccepted();
    }
    bool Drop(const QPoint& point) {
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &payload, Qt::LeftButton, {});
        drop.setDropAction(Qt::MoveAction);
        QCoreApplication::sendEvent(tree->viewport(), &drop);
        return drop.isAccepted();
    }
    void Leave() {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(tree->viewport(), &leave);
    }
    // The files back in the first folder, on disk and in the database.
    void MoveBack() {
        FP back(FP::FP_MOVE | FP::FP_NOPROMPT, engine, nullptr, document);
        back.AddFiles(data.inA, data.a);
        back.Run();
    }

    SDropData& data;
    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    FakeTreeHost treeHost;
    std::unique_ptr<CDBRepoTree> tree;
    QMimeData payload;
};

std::vector<QPoint> TenTargets(SDropHost& h) {
    std::vector<QPoint> points;
    for (uint32_t f = 1; f <= Folders; ++f)
        points.push_back(h.At(f));
    return points;
}

void BM_HoverOverOneFolder(benchmark::State& state) {
    SDropHost h;
    const QPoint point = h.At(h.data.aOid);
    for (auto _ : state) {
        state.PauseTiming();
        h.Enter(point);
        state.ResumeTiming();
        for (int i = 0; i < Moves; ++i)
            benchmark::DoNotOptimize(h.Over(point + QPoint(i % 7, 0)));
        state.PauseTiming();
        h.Leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HoverOverOneFolder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FileFoldersOnePass(benchmark::State& state) {
    SDropHost h;
    for (auto _ : state) {
        std::vector<uint32_t> folders;
        benchmark::DoNotOptimize(h.engine->GetFileFolders(h.data.inA, folders));
        benchmark::DoNotOptimize(folders.size());
    }
}
BENCHMARK(BM_FileFoldersOnePass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HoverOverTenFolders(benchmark::State& state) {
    SDropHost h;
    const std::vector<QPoint> points = TenTargets(h);
    for (auto _ : state) {
        state.PauseTiming();
        h.Enter(points.front());
        state.ResumeTiming();
        for (int i = 0; i < Moves; ++i)
            benchmark::DoNotOptimize(h.Over(points[size_t(i) * points.size() / Moves]));
        state.PauseTiming();
        h.Leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HoverOverTenFolders)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FileFoldersTenPasses(benchmark::State& state) {
    SDropHost h;
    for (auto _ : state)
        for (uint32_t f = 0; f < Folders; ++f) {
            std::vector<uint32_t> folders;
            benchmark::DoNotOptimize(h.engine->GetFileFolders(h.data.inA, folders));
            benchmark::DoNotOptimize(folders.size());
        }
}
BENCHMARK(BM_FileFoldersTenPasses)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DropHundredThousandFiles(benchmark::State& state) {
    SDropHost h;
    const QPoint point = h.At(h.data.bOid);
    for (auto _ : state) {
        state.PauseTiming();
        h.Enter(point);
        h.Over(point);
        state.ResumeTiming();
        benchmark::DoNotOptimize(h.Drop(point));
        state.PauseTiming();
        h.MoveBack();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * DraggedFiles);
}
BENCHMARK(BM_DropHundredThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ProcessorMoveAlone(benchmark::State& state) {
    SDropHost h;
    for (auto _ : state) {
        FP processor(FP::FP_MOVE, h.engine, h.tree.get(), h.document);
        processor.AddFiles(h.data.inA, h.data.b);
        benchmark::DoNotOptimize(processor.Run());
        state.PauseTiming();
        h.MoveBack();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * DraggedFiles);
}
BENCHMARK(BM_ProcessorMoveAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
