// The one-click buttons of a thumbnail window over a catalog of 1,000,000 files (10,000
// folders of 100) opened as a document, each against a baseline of the same work done bare:
// an Assign click with 100,000 selected files, against GetGroup, AddImage and SetGroup of
// the category alone; a Copy click of the 10,000 files of a real folder "from" into folder
// "to", against a file processor's copy of the same files alone.
// The two copy benchmarks compare only when their repetitions alternate and the disk is out
// of the way: run them with --benchmark_enable_random_interleaving=true and TMPDIR on a
// memory file system. On a disk shared with other writers a copy's time is mostly the file
// system's (creating files where the last run's copies were just deleted, and the syncs),
// and it varies from run to run far more than the two differ.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "FirstFileOids.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQThumb.h"
#include "TQWinEngine.h"
#include "document/FileProcessor.h"
#include "thumbs/OCCCommand.h"
#include "thumbs/ThumbWindow.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr uint32_t Assigned = 100000;
constexpr int Copied = 10000;

struct SOneClickData {
    SOneClickData() { info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder); }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
};

SOneClickData& Data() {
    static SOneClickData data;
    return data;
}

// The program around the database opened as a document, with a folder window in a shown
// parent, an empty category and the real folders "from" (with files) and "to" (empty).
struct SOneClickHost {
    SOneClickHost() {
        document = host.Open(Data().info.Path);
        engine = document->GetWinEngine();
        CTQGroup group(engine->Catalog().GenerateGroupOID());
        group.Name() = u"Clicked"_qs;
        engine->AddGroup(group);
        category = group.Oid();
        parent.resize(800, 600);
        window.CreateFor(ContentFolder, &parent, {0, 0, 800, 600});
        window.SetDocument(document);
        window.AttachEngine(engine);
        parent.show();
    }
    ~SOneClickHost() { window.Clear(); }

    void ShowSelected(const std::vector<uint32_t>& files, uint32_t content) {
        window.ShowFiles(files, content, 1.0);
        window.SelectFiles(files);
        QApplication::processEvents();
    }
    void EmptyCategory() {
        CTQGroup group;
        engine->GetGroup(category, group);
        group.Images().Clear();
        engine->SetGroup(group);
    }
    // An empty real folder of the database; its earlier records go.
    uint32_t MakeFolder(const QString& name) {
        const QString path = Data().dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        CTQFolder folder;
        engine->AddFolder(CTQURI(path, true), folder);
        EmptyRecords(folder.Oid());
        return folder.Oid();
    }
    void EmptyRecords(uint32_t folder) {
        std::vector<uint32_t> files;
        engine->GetFolderFiles(folder, files, false);
        CSQLiteTransaction transaction(engine->DB(), true);
        transaction.BeginTrans();
        for (const uint32_t file : files)
            engine->RemoveFile(file);
        transaction.Commit();
    }
    // Empty files "c000000.jpg" on, written into the folder and recorded in one transaction.
    std::vector<uint32_t> Fill(uint32_t folderOid, int count) {
        CTQFolder folder;
        engine->GetFolder(folderOid, folder);
        const QString path = folder.URI().WindowsPath();
        CTQThumb thumb;
        const unsigned char pixels[] = {1, 2, 3, 4};
        thumb.Create(160, 120, 1, sizeof pixels, pixels);
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        std::vector<uint32_t> oids;
        CSQLiteTransaction transaction(engine->DB(), true);
        transaction.BeginTrans();
        CTQEngine& core = *engine;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("c%1.jpg").arg(i, 6, 10, QChar(u'0'));
            QFile(path + name).open(QIODevice::WriteOnly);
            CTQCatFile file(0, name, folderOid);
            core.AddFile(file, thumb, shape);
            oids.push_back(file.Oid());
        }
        transaction.Commit();
        return oids;
    }
    // The copies on disk and in the records go again.
    void EmptyCopies(uint32_t folderOid) {
        CTQFolder folder;
        engine->GetFolder(folderOid, folder);
        QDir target(folder.URI().WindowsPath());
        for (const QString& name : target.entryList(QDir::Files))
            target.remove(name);
        EmptyRecords(folderOid);
    }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    uint32_t category = 0;
    QWidget parent;
    CThumbWindow window;
};

void BM_OneClickAssignClick(benchmark::State& state) {
    SOneClickHost h;
    h.ShowSelected(FirstFiles(Assigned), 1);
    const SOCCItem item(u"Clicked"_qs, h.category, QString());
    for (auto _ : state) {
        h.window.RunOneClickAction(CThumbWindow::OneClickClick, SOCCCommand{EOCCKind::Assign, &item, 0});
        state.PauseTiming();
        h.EmptyCategory();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Assigned);
}
BENCHMARK(BM_OneClickAssignClick)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_OneClickAddImageAndSetGroupAlone(benchmark::State& state) {
    SOneClickHost h;
    const std::vector<uint32_t> files = FirstFiles(Assigned);
    for (auto _ : state) {
        CTQGroup group;
        h.engine->GetGroup(h.category, group);
        group.AddImage(&h.engine->Catalog(), files);
        h.engine->SetGroup(group);
        state.PauseTiming();
        h.EmptyCategory();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Assigned);
}
BENCHMARK(BM_OneClickAddImageAndSetGroupAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The folders of the copy benchmarks: "from" with its files shown and selected in the
// window, and the empty "to"; the copies go again after each run.
struct SCopyFolders {
    explicit SCopyFolders(SOneClickHost& host)
        : h(host), from(host.MakeFolder(u"from"_qs)), to(host.MakeFolder(u"to"_qs)), files(host.Fill(from, Copied)) {
        h.ShowSelected(files, from);
    }
    template <class Run> void Measure(benchmark::State& state, Run run) {
        for (auto _ : state) {
            run();
            state.PauseTiming();
            h.EmptyCopies(to);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * Copied);
    }

    SOneClickHost& h;
    uint32_t from;
    uint32_t to;
    std::vector<uint32_t> files;
};

void BM_OneClickCopyClick(benchmark::State& state) {
    SOneClickHost h;
    SCopyFolders folders(h);
    const SOCCItem item(u"to"_qs, folders.to, QString());
    folders.Measure(state, [&h, &item] {
        h.window.RunOneClickAction(CThumbWindow::OneClickClick, SOCCCommand{EOCCKind::Copy, &item, 0});
    });
}
// Each repetition takes several clicks, so that one slow moment of a shared machine does
// not make its figure.
BENCHMARK(BM_OneClickCopyClick)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5);

void BM_OneClickFileProcessorCopyAlone(benchmark::State& state) {
    SOneClickHost h;
    SCopyFolders folders(h);
    CTQFolder target;
    h.engine->GetFolder(folders.to, target);
    const QString path = target.URI().WindowsPath();
    folders.Measure(state, [&h, &folders, &path] {
        CFileProcessor processor(CFileProcessor::FP_COPY, h.engine, &h.window, h.document);
        processor.AddFiles(folders.files, path);
        processor.Run();
    });
}
BENCHMARK(BM_OneClickFileProcessorCopyAlone)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(5);

} // namespace
