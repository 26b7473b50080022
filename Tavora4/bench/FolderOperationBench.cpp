// Whole folder trees copied and moved over a database of 100,000 files: a move of a tree
// of 100 folders of 100 files with their sidecars into another folder of the same file
// system against the same folder creations and per-file moves of the accessor alone, and
// a copy of the tree against `cp -r` of it, and against `cp -r` followed by a sync.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQThumb.h"
#include "document/FileProcessor.h"

#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr uint32_t CatalogFolders = 1000;
constexpr uint32_t CatalogFilesPerFolder = 100;
constexpr int TreeFolders = 100;
constexpr int FilesPerFolder = 100;
constexpr int FileBytes = 4096;
using FP = CFileProcessor;

QString Name(int i) { return QStringLiteral("f%1.jpg").arg(i, 3, 10, QChar(u'0')); }
QString Sidecar(int i) { return QStringLiteral("f%1.xmp").arg(i, 3, 10, QChar(u'0')); }
QString Sub(int i) { return QStringLiteral("s%1").arg(i, 3, 10, QChar(u'0')); }

// The database, made once.
struct SFolderData {
    SFolderData() { info = MakeSettledBigCatalog(dir, CatalogFolders, CatalogFilesPerFolder); }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
};

SFolderData& Data() {
    static SFolderData data;
    return data;
}

// The program around the database with the indexed folders "home" (holding the tree
// "2005") and "Archive", made for one benchmark.
struct SFolderHost {
    SFolderHost() : data(Data()) {
        host.app.LoadFileLinks();
        document = host.Open(data.info.Path);
        engine = document->GetWinEngine();
        home = data.dir.filePath(u"home"_qs);
        archive = data.dir.filePath(u"Archive"_qs);
        homeOid = AddFolder(home);
        archiveOid = AddFolder(archive);
    }
    ~SFolderHost() {
        RemoveTree(home + u"/2005"_qs);
        RemoveTree(archive + u"/2005"_qs);
    }
    uint32_t AddFolder(const QString& path) {
        QDir().mkpath(path);
        CTQFolder folder;
        engine->AddFolder(CTQURI(path + u'/', true), folder);
        return folder.Oid();
    }
    uint32_t FolderOid(const QString& path) const {
        const CTQURI uri(path + u'/', true);
        QString label;
        QString serial;
        engine->FileSys().GetFolderMediaInfo(uri, label, serial);
        return engine->LookupFolder(uri, label, serial);
    }
    // The tree "2005" in "home": 100 recorded folders of 100 files with sidecars.
    uint32_t MakeTree() {
        const QByteArray bytes(FileBytes, 'x');
        CSQLiteTransaction transaction(engine->DB(), true);
        transaction.BeginTrans();
        const uint32_t root = AddFolder(home + u"/2005"_qs);
        CTQThumb thumb;
        const unsigned char pixels[] = {1, 2, 3, 4};
        thumb.Create(160, 120, 1, sizeof pixels, pixels);
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        for (int s = 0; s < TreeFolders; ++s) {
            const QString folder = home + u"/2005/"_qs + Sub(s) + u'/';
            const uint32_t oid = AddFolder(folder.chopped(1));
            for (int i = 0; i < FilesPerFolder; ++i) {
                for (const QString& name : {Name(i), Sidecar(i)}) {
                    QFile file(folder + name);
                    file.open(QIODevice::WriteOnly);
                    file.write(bytes);
                }
                CTQCatFile file(0, Name(i), oid);
                static_cast<CTQEngine&>(*engine).AddFile(file, thumb, shape);
            }
        }
        transaction.Commit();
        return root;
    }
    // Removes a tree from disk and its folders from the database, deepest first.
    void RemoveTree(const QString& root) {
        for (int s = 0; s < TreeFolders; ++s)
            if (const uint32_t oid = FolderOid(root + u'/' + Sub(s)))
                engine->RemoveFolder(oid);
        if (const uint32_t oid = FolderOid(root))
            engine->RemoveFolder(oid);
        QDir(root).removeRecursively();
    }

    SFolderData& data;
    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    QString home;
    QString archive;
    uint32_t homeOid = 0;
    uint32_t archiveOid = 0;
};

void BM_MoveFolder(benchmark::State& state) {
    SFolderHost h;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t tree = h.MakeTree();
        state.ResumeTiming();
        FP processor(FP::FP_MOVE, h.engine, nullptr, h.document);
        benchmark::DoNotOptimize(processor.MoveFolder(tree, h.archiveOid, QString()));
        state.PauseTiming();
        h.RemoveTree(h.archive + u"/2005"_qs);
        h.RemoveTree(h.home + u"/2005"_qs);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TreeFolders * FilesPerFolder * 2);
}
BENCHMARK(BM_MoveFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_FolderCreationsAndMovesAlone(benchmark::State& state) {
    SFolderHost h;
    CTQFileSystemAccessor& files = h.engine->FileSys();
    for (auto _ : state) {
        state.PauseTiming();
        h.MakeTree();
        state.ResumeTiming();
        files.CreateFolder(CTQURI(h.archive + u"/2005/"_qs, true));
        for (int s = 0; s < TreeFolders; ++s) {
            const QString from = h.home + u"/2005/"_qs + Sub(s) + u'/';
            const QString to = h.archive + u"/2005/"_qs + Sub(s) + u'/';
            files.CreateFolder(CTQURI(to, true));
            for (int i = 0; i < FilesPerFolder; ++i)
                for (const QString& name : {Name(i), Sidecar(i)})
                    files.MoveFileW(CTQURI(from + name, false), CTQURI(to + name, false), true);
        }
        state.PauseTiming();
        h.RemoveTree(h.archive + u"/2005"_qs);
        h.RemoveTree(h.home + u"/2005"_qs);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TreeFolders * FilesPerFolder * 2);
}
BENCHMARK(BM_FolderCreationsAndMovesAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CopyFolder(benchmark::State& state) {
    SFolderHost h;
    const uint32_t tree = h.MakeTree();
    for (auto _ : state) {
        FP processor(FP::FP_COPY, h.engine, nullptr, h.document);
        benchmark::DoNotOptimize(processor.CopyFolder(tree, h.archiveOid, QString()));
        state.PauseTiming();
        h.RemoveTree(h.archive + u"/2005"_qs);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TreeFolders * FilesPerFolder * 2);
}
BENCHMARK(BM_CopyFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CpDashRAlone(benchmark::State& state) {
    SFolderHost h;
    h.MakeTree();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            QProcess::execute(u"cp"_qs, {u"-r"_qs, h.home + u"/2005"_qs, h.archive + u"/2005"_qs}));
        state.PauseTiming();
        QDir(h.archive + u"/2005"_qs).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TreeFolders * FilesPerFolder * 2);
}
BENCHMARK(BM_CpDashRAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// `cp -r` with the copy then forced to disk by one sync of its file system: the copy's
// durability, which plain `cp -r` leaves to the kernel, at the cheapest it can be had.
void BM_CpDashRAndSync(benchmark::State& state) {
    SFolderHost h;
    h.MakeTree();
    const QString target = h.archive + u"/2005"_qs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QProcess::execute(u"cp"_qs, {u"-r"_qs, h.home + u"/2005"_qs, target}));
        benchmark::DoNotOptimize(QProcess::execute(u"sync"_qs, {u"-f"_qs, target}));
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TreeFolders * FilesPerFolder * 2);
}
BENCHMARK(BM_CpDashRAndSync)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
