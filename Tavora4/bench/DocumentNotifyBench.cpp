// What the database document's answers to the engine's changes cost beside a large result
// set: 10,000 file removals inside a bulk change (actions 13 and 14) with a 1,000,000-item
// result held, against the same removals with an empty result list; and a rename of a
// folder holding 1,000 of the 1,000,000 items, against re-reading those 1,000 alone.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "TQCatFile.h"
#include "TQEngineNotification.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQURI.h"
#include "document/TavoraDoc.h"
#include "shell/ResultHistory.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Items = 1000000;
constexpr uint32_t Removals = 10000;
constexpr uint32_t Folders = 1000;
constexpr uint32_t PerFolder = Items / Folders;

struct DocumentHost {
    DocumentHost() { app.SetSettings(std::make_unique<CSettings>()); }
    QApplication& qt = BenchApplication();
    CTavoraApp app;
};

int Notify(CTavoraDoc& document, uint32_t code, uint32_t oid, const QString& text = {}) {
    STQEngineNotification record;
    record.Code = CTQWinEngine::CBObjectChanged;
    record.Value1 = code;
    record.ProgressValue = code;
    record.Value2 = oid;
    record.Text = text;
    return document.HandleEngineNotification(record, nullptr);
}

// One item per file, its folder the file's thousand; every tenth item with one match.
const CTQResultSet& BigResult() {
    static const CTQResultSet set = [] {
        CTQResultSet made;
        auto& items = made.Properties().Entries;
        items.resize(Items);
        for (uint32_t i = 0; i < Items; ++i) {
            items[i].Number = i + 1;
            items[i].Original.Oid = i + 1;
            items[i].Original.FolderOid = i / PerFolder + 1;
            if (i % 10 == 0)
                items[i].Matches.push_back({(i + 7) % Items + 1, (i + 7) % Items / PerFolder + 1, 90.0});
        }
        return made;
    }();
    return set;
}

void BM_RemovalsInABulkChange(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    DocumentHost host;
    CTavoraDoc document;
    for (auto _ : state) {
        state.PauseTiming();
        document.CloseResultWindows(true, 3);
        if (held)
            document.AddResultEntry(u"found"_qs, BigResult(), CTQSelector());
        state.ResumeTiming();
        document.DispatchAction(13, nullptr);
        for (uint32_t i = 0; i < Removals; ++i)
            Notify(document, CTQWinEngine::CBFileRemoved, i * (Items / Removals) + 1);
        document.DispatchAction(14, nullptr);
    }
    state.SetLabel(held ? "1,000,000 items held" : "no result held");
}
BENCHMARK(BM_RemovalsInABulkChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The catalog of 1,000 folders of 1,000 files and one result of all its files with their
// addresses and records, made once; the files of the middle folder are the renamed ones.
struct SRenameData {
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    CTQResultSet set;
    std::vector<uint32_t> renamed;
    QString previous;
};

const SRenameData& RenameData() {
    static SRenameData data;
    static const bool made = [] {
        data.info = MakeBigCatalog(data.dir, Folders, PerFolder);
        CTQWinEngine engine;
        engine.Open(data.info);
        auto& items = data.set.Properties().Entries;
        items.reserve(Items);
        std::vector<uint32_t> files;
        for (uint32_t folder = 1; folder <= Folders; ++folder) {
            files.clear();
            engine.GetFolderFiles(folder, files, false);
            for (uint32_t file : files) {
                STQResultSetEntry& item = items.emplace_back();
                item.Number = uint32_t(items.size());
                item.Original.Oid = file;
                item.Original.FolderOid = folder;
                engine.GetFileURI(file, item.Original.URI);
                engine.GetFile(file, item.File);
                if (folder == Folders / 2)
                    data.renamed.push_back(file);
            }
        }
        CTQFolder folder;
        engine.GetFolder(Folders / 2, folder);
        data.previous = folder.URI().WindowsPath();
        return true;
    }();
    static_cast<void>(made);
    return data;
}

// The database open in a document that holds the result.
struct RenameHost {
    RenameHost() : data(RenameData()) {
        document.m_WinEngine.Open(data.info);
        document.AddResultEntry(u"all"_qs, data.set, CTQSelector());
    }
    const SRenameData& data;
    DocumentHost host;
    CTavoraDoc document;
};

void BM_FolderRenameOverABigResult(benchmark::State& state) {
    RenameHost host;
    for (auto _ : state)
        Notify(host.document, CTQWinEngine::CBFolderURIChanged, Folders / 2, host.data.previous);
    state.SetLabel(std::to_string(host.data.renamed.size()) + " of " +
                   std::to_string(host.data.set.Properties().Entries.size()) + " items in the folder");
}
BENCHMARK(BM_FolderRenameOverABigResult)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ReReadTheRenamedItemsAlone(benchmark::State& state) {
    RenameHost host;
    CTQWinEngine& engine = host.document.m_WinEngine;
    CTQURI uri;
    CTQCatFile file;
    for (auto _ : state)
        for (uint32_t oid : host.data.renamed) {
            engine.GetFileURI(oid, uri);
            engine.GetFile(oid, file);
            benchmark::DoNotOptimize(file);
        }
}
BENCHMARK(BM_ReReadTheRenamedItemsAlone)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
