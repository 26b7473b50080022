// The smart rename: the dialog's preview of 100,000 names with their duplicate marks
// against the renamer's names alone; a run over 10,000 files of a folder against the same
// disk moves and record renames made directly; and a renumbering of the 10,000 files
// within the set, whose names the set's own files still have.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQThumb.h"
#include "document/DlgSmartRename.h"
#include "document/SRMaskCombo.h"
#include "document/SmartRenameRun.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int PreviewEntries = 100000;
constexpr int RenamedFiles = 10000;
const QString PreviewMask = QStringLiteral("img_####_*");

std::vector<SRenameEntry> PreviewList() {
    std::vector<SRenameEntry> entries;
    entries.reserve(PreviewEntries);
    for (int i = 0; i < PreviewEntries; ++i) {
        const QString name = QString::asprintf("DSC_%06d.jpg", i);
        entries.push_back({name, uint32_t(i + 1), uint32_t(1 + i % 100), name, 0, false});
    }
    return entries;
}

void BM_SmartRenamePreview(benchmark::State& state) {
    BenchApplication();
    CDlgSmartRename dialog(nullptr, {}, nullptr);
    dialog.Renamer().SetItems(PreviewList());
    dialog.MaskBox()->setEditText(PreviewMask);
    for (auto _ : state)
        dialog.UpdatePreview();
    state.SetItemsProcessed(state.iterations() * PreviewEntries);
}
BENCHMARK(BM_SmartRenamePreview)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The renamer's names for the same list, mask and options.
void BM_SmartRenameNamesAlone(benchmark::State& state) {
    BenchApplication();
    CSmartRenamer renamer(nullptr);
    renamer.SetItems(PreviewList());
    renamer.SetMask(PreviewMask);
    for (auto _ : state)
        benchmark::DoNotOptimize(renamer.BuildNewNames(0, 1, CSmartRenamer::RemoveAllNumbers, false, false));
    state.SetItemsProcessed(state.iterations() * PreviewEntries);
}
BENCHMARK(BM_SmartRenameNamesAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QString Name(const char* stem, int i) {
    return QStringLiteral("%1%2.jpg").arg(QLatin1String(stem)).arg(i, 6, 10, QChar(u'0'));
}

// A small database with 10,000 recorded files in 100 real folders, opened as a document;
// buddy processing off, so that the run makes the calls the direct loop makes. (A record
// rename stores its folder's whole record, so the files are spread over folders of 100.)
struct SRenameHost {
    static constexpr int PerFolder = 100;

    SRenameHost() {
        info = MakeBigCatalog(dir, 1, 10);
        host.app.GetSettings()->Data.BuddyFlags = 0;
        host.app.LoadFileLinks();
        document = host.Open(info.Path);
        engine = document->GetWinEngine();
        CTQEngine& core = *engine;
        CSQLiteTransaction transaction(engine->DB(), true);
        transaction.BeginTrans();
        CTQThumb thumb;
        const unsigned char pixels[] = {1, 2, 3, 4};
        thumb.Create(160, 120, 1, sizeof pixels, pixels);
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        CTQFolder record;
        for (int i = 0; i < RenamedFiles; ++i) {
            if (i % PerFolder == 0) {
                folders.push_back(dir.filePath(u"shots/d%1"_qs.arg(i / PerFolder)) + u'/');
                QDir().mkpath(folders.back());
                engine->AddFolder(CTQURI(folders.back(), true), record);
            }
            QFile(Path("f", i, i)).open(QIODevice::WriteOnly);
            CTQCatFile file(0, Name("f", i), record.Oid());
            core.AddFile(file, thumb, shape);
            oids.push_back(file.Oid());
        }
    }
    // A file's path: its number's name in the folder of the file at that place.
    QString Path(const char* stem, int place, int number) const {
        return folders[size_t(place / PerFolder)] + Name(stem, number);
    }
    // Numbered within their folders: the shift moves each name of a folder one number on.
    std::vector<SRenameEntry> Entries(const char* from, const char* to, int shift) const {
        std::vector<SRenameEntry> entries;
        entries.reserve(oids.size());
        for (int i = 0; i < RenamedFiles; ++i)
            entries.push_back({Name(from, i + (shift < 0 ? 1 : 0)), oids[size_t(i)], 0, Name(to, i + (shift > 0 ? 1 : 0)), 0, false});
        return entries;
    }
    // The direct calls: each file moved on disk and its record renamed, in one transaction.
    void Direct(const char* from, const char* to, int shift) {
        CSQLiteTransaction transaction(engine->DB(), true);
        transaction.BeginTrans();
        for (int i = 0; i < RenamedFiles; ++i) {
            const int source = i + (shift < 0 ? 1 : 0);
            const int target = i + (shift > 0 ? 1 : 0);
            engine->FileSys().MoveFileW(CTQURI(Path(from, i, source), false), CTQURI(Path(to, i, target), false), true);
            engine->RenameFile(oids[size_t(i)], Name(to, target));
        }
    }

    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    std::vector<QString> folders;
    std::vector<uint32_t> oids;
};

SRenameHost& Host() {
    static SRenameHost host;
    return host;
}

void BM_SmartRenameRun(benchmark::State& state) {
    SRenameHost& h = Host();
    const std::vector<SRenameEntry> entries = h.Entries("f", "g", 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunSmartRename(h.document, entries));
        state.PauseTiming();
        h.Direct("g", "f", 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RenamedFiles);
}
BENCHMARK(BM_SmartRenameRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SmartRenameDirectCalls(benchmark::State& state) {
    SRenameHost& h = Host();
    for (auto _ : state) {
        h.Direct("f", "g", 0);
        state.PauseTiming();
        h.Direct("g", "f", 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RenamedFiles);
}
BENCHMARK(BM_SmartRenameDirectCalls)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// f000000 ... f009999 become f000001 ... f010000: every new name but the last of each
// folder is a name of the set.
void BM_SmartRenameRenumber(benchmark::State& state) {
    SRenameHost& h = Host();
    const std::vector<SRenameEntry> entries = h.Entries("f", "f", 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunSmartRename(h.document, entries));
        state.PauseTiming();
        h.Direct("f", "f", -1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RenamedFiles);
}
BENCHMARK(BM_SmartRenameRenumber)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
