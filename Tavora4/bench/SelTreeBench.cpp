// The selection tree over a database of a million files with 20 stored results of 100,000
// files each and 200 templates: its fill and its icon refresh after a change of the stored
// results, each against the engine reads they are made of, and those reads against
// reading the template names alone.
#include "BenchApplication.h"
#include "BigCatalog.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQVolumeProvider.h"
#include "TQWinEngine.h"
#include "dbwindow/FakeSelTreeHost.h"
#include "dbwindow/SelTree.h"
#include "shell/DocHint.h"
#include "shell/ResultHistory.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t Results = 20;
// Each result: 100 originals with 1,000 matches each.
constexpr uint32_t Originals = 100;
constexpr uint32_t MatchesPerOriginal = 1000;
constexpr uint32_t Templates = 200;

// What the fill reads: every template, every stored result in full.
size_t ReadAll(CTQWinEngine& engine, bool templates) {
    size_t read = 0;
    if (templates) {
        std::vector<uint32_t> oids;
        engine.GetSelectionTemplates(oids);
        for (const uint32_t oid : oids) {
            CTQSelector selector;
            read += engine.GetSelectionTemplate(oid, selector) == TQErr::Ok ? 1 : 0;
        }
    }
    std::vector<uint32_t> oids;
    engine.GetPersistantSelections(oids);
    for (const uint32_t oid : oids) {
        CTQPersistantSelection selection(oid);
        read += engine.GetPersSel(selection) == TQErr::Ok ? 1 : 0;
    }
    return read;
}

struct SSelectionDatabase {
    QTemporaryDir dir;
    CTQWinEngine engine;

    SSelectionDatabase() {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath("bench.tqd4");
        engine.Create(info, {}, QString());
        StoreBigCatalog(engine, Folders, FilesPerFolder);
        engine.Close();
        engine.Open(info);
        for (uint32_t r = 0; r < Results; ++r)
            AddResult(r);
        for (uint32_t t = 0; t < Templates; ++t) {
            CTQSelector selector;
            selector.Properties().Name = QStringLiteral("Template %1").arg(t, 3, 10, QChar(u'0'));
            engine.AddSelectionTemplate(selector);
        }
        // Read once before timing: otherwise whichever benchmark runs first pays alone for
        // the first reads after all those writes.
        ReadAll(engine, true);
    }
    void AddResult(uint32_t r) {
        CTQPersistantSelection selection;
        selection.Properties().Name = QStringLiteral("Result %1").arg(r);
        selection.SetDirty(r % 2 == 1);
        uint32_t file = r * Originals * MatchesPerOriginal;
        for (uint32_t o = 0; o < Originals; ++o) {
            STQResultSetEntry entry;
            entry.Number = o + 1;
            entry.Original.Oid = file + 1;
            entry.Original.FolderOid = file / FilesPerFolder + 1;
            for (uint32_t m = 0; m < MatchesPerOriginal; ++m, ++file)
                entry.Matches.push_back({file % (Folders * FilesPerFolder) + 1, file / FilesPerFolder + 1, 90.0});
            selection.Properties().ResultSet.Properties().Entries.push_back(std::move(entry));
        }
        engine.AddPersSel(selection);
    }
};

// The database closes its engine at exit, which asks for the volumes: the volume provider
// is made first so that it goes last.
SSelectionDatabase& Database() {
    static const std::shared_ptr<CTQVolumeProvider> provider = CTQVolumeProvider::Current();
    static SSelectionDatabase database;
    return database;
}

struct STree {
    STree() {
        host.engine = &Database().engine;
        host.history = &history;
        tree.resize(300, 700);
        tree.show();
    }
    // The application comes before the tree.
    QApplication& qt = BenchApplication();
    FakeSelTreeHost host;
    CResultHistory history{nullptr};
    CSelTree tree{host};
};

void BM_SelTreeLoadState(benchmark::State& state) {
    STree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.tree.LoadState());
    state.counters["results"] = double(tree.tree.PersistentItem()->childCount());
}

void BM_SelTreeLoadStateReads(benchmark::State& state) {
    CTQWinEngine& engine = Database().engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(engine, true));
}

void BM_SelTreeIconRefresh(benchmark::State& state) {
    STree tree;
    tree.tree.LoadState();
    CDocHint changed;
    changed.Class = 13;
    changed.Code = 41;
    for (auto _ : state) {
        tree.tree.OnDocumentUpdate(3, &changed);
        tree.tree.OnDocumentUpdate(1, nullptr);
    }
}

void BM_SelTreeIconRefreshReads(benchmark::State& state) {
    CTQWinEngine& engine = Database().engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(engine, false));
}

// What reading the stored results' names alone would cost, were there such a read: the
// template names, which are read without any file list.
void BM_SelTreeTemplateNames(benchmark::State& state) {
    CTQWinEngine& engine = Database().engine;
    for (auto _ : state) {
        std::vector<uint32_t> oids;
        engine.GetSelectionTemplates(oids);
        QStringList names;
        for (const uint32_t oid : oids) {
            CTQSelector selector;
            if (engine.GetSelectionTemplate(oid, selector) == TQErr::Ok)
                names << selector.Properties().Name;
        }
        benchmark::DoNotOptimize(names);
    }
}

BENCHMARK(BM_SelTreeLoadState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelTreeLoadStateReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelTreeIconRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelTreeIconRefreshReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelTreeTemplateNames)->Unit(benchmark::kMillisecond);

} // namespace
