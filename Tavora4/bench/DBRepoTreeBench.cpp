// The folder tree against a bare tree view over a standard item model of the same shape:
// filling it in both picture modes, the streams of folder notifications that a scan and a
// rescan send into an open tree, and scrolling the expanded tree page by page.
#include "BenchApplication.h"
#include "BareFolderTree.h"
#include "BigFolderTree.h"
#include "TQEngine.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/FakeTreeHost.h"
#include "shell/Settings.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Each size is built once and kept for the rest of the process, so the bare and the tree
// benchmarks with the same argument work on the same database. The map holds pointers, so a
// reference returned earlier stays good when another size is added.
SBigFolderTree& Database(uint32_t total) {
    static std::map<uint32_t, std::unique_ptr<SBigFolderTree>> made;
    // Indexing the map adds an empty pointer for a new size. The reference names that slot itself,
    // so the assignment below fills the map.
    std::unique_ptr<SBigFolderTree>& database = made[total];
    if (!database)
        database = std::make_unique<SBigFolderTree>(total, 10, 0);
    return *database;
}

// 5,000 children of one folder, then 50,000 more that the benchmark announces.
SBigFolderTree& CrowdedDatabase() {
    static std::unique_ptr<SBigFolderTree> database;
    if (!database)
        database = std::make_unique<SBigFolderTree>(5010, 5000, 50000);
    return *database;
}

// The host keeps bare pointers to the engine and to the settings member beside it: both must
// outlive every tree on the host, and a copy of this struct would still point at the settings of
// the first.
struct STreeHost {
    explicit STreeHost(CTQWinEngine& engine, bool thumbnails) {
        BenchApplication();
        settings.Data.ShowDriveNodes = 0;
        settings.Data.ShowFolderThumbnails = thumbnails ? 1 : 0;
        host.engine = &engine;
        host.settings = &settings;
    }
    CSettings settings;
    FakeTreeHost host;
};

// A shown tree filled with the whole database, every branch open.
struct SFilledTree {
    // The host comes first because its constructor sets up the application, which Qt needs before
    // any widget is made.
    explicit SFilledTree(SBigFolderTree& database) : host(database.engine, false), tree(host.host) {
        tree.resize(300, 700);
        tree.show();
        tree.Fill(&database.engine, 0);
        // Opens only what the model holds at the time of the call, so it has to follow Fill.
        tree.expandAll();
    }
    // Declared before the tree, which is built on it and so must be destroyed first.
    STreeHost host;
    CDBRepoTree tree;
};

// Hands one folder's hint straight to the tree, without the engine or the event loop. The streams
// here use code 16 to take a folder out, 14 to announce it and 17 to report it changed. The hint
// lives on the stack, for this call only.
void Notify(CDBRepoTree& tree, int32_t code, uint32_t folder) {
    CDocHint hint;
    hint.Class = 13;
    hint.Code = code;
    hint.Id = folder;
    tree.OnDocumentUpdate(3, &hint);
}

void BM_BareTreeFill(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    BenchApplication();
    for (auto _ : state)
        PaintBareFolderTree(database);
}

// The database and the host are made before the loop and are not timed. Each pass times a whole
// tree, from its constructor through the fill and the first paint to its destruction.
void FillTree(benchmark::State& state, bool thumbnails) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    STreeHost host(database.engine, thumbnails);
    for (auto _ : state) {
        CDBRepoTree tree(host.host);
        tree.resize(300, 700);
        tree.show();
        tree.Fill(&database.engine, 0);
        // The grab renders the viewport at once, so the paint falls within the measured time
        // without running the event loop.
        benchmark::DoNotOptimize(tree.viewport()->grab());
        state.counters["folders"] = double(tree.Model().FolderCount());
    }
}

void BM_RepoTreeFillIcons(benchmark::State& state) { FillTree(state, false); }
void BM_RepoTreeFillThumbnails(benchmark::State& state) { FillTree(state, true); }

// The last `count` folders (leaves of the deepest level) are taken out untimed and
// announced again, one notification each.
void AddedStream(benchmark::State& state, SBigFolderTree& database,
                 const std::vector<uint32_t>& announced) {
    STreeHost host(database.engine, false);
    // One tree serves all passes; the Fill at the start of each brings back the starting state.
    CDBRepoTree tree(host.host);
    tree.resize(300, 700);
    tree.show();
    for (auto _ : state) {
        state.PauseTiming();
        tree.Fill(&database.engine, 0);
        // Taken out while collapsed: the view then has few rows to move for each.
        for (uint32_t oid : announced)
            Notify(tree, 16, oid);
        // Opened only after the removals, so that the timed announcements arrive in an expanded
        // tree.
        tree.expandAll();
        state.ResumeTiming();
        for (uint32_t oid : announced)
            Notify(tree, 14, oid);
        // The stream ends when the tree is painted again.
        benchmark::DoNotOptimize(tree.viewport()->grab());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(announced.size()));
}

void BM_RepoTreeFoldersAdded(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    // At most half of the folders are streamed: 10,000 folders give 5,000 and 99,999 give 49,999,
    // so the cap of 50,000 takes effect only from 100,000 folders on.
    const size_t count = std::min<size_t>(50000, database.folders.size() / 2);
    AddedStream(state, database,
                std::vector<uint32_t>(database.folders.end() - ptrdiff_t(count), database.folders.end()));
}

void BM_RepoTreeFoldersAddedUnderOneParent(benchmark::State& state) {
    SBigFolderTree& database = CrowdedDatabase();
    AddedStream(state, database, database.extra);
}

// The bare model's inserts of the same items, at their parents' ends, and a paint.
void BareAdded(benchmark::State& state, const SBigFolderTree& database, size_t base) {
    for (auto _ : state) {
        state.PauseTiming();
        // Made anew for each pass, since the loop below leaves its rows in the model. It starts
        // with the first `base` folders.
        SBareTree bare(database, base);
        std::unordered_map<uint32_t, QStandardItem*>& items = bare.items;
        state.ResumeTiming();
        for (size_t i = base; i < database.folders.size(); ++i) {
            auto* item = new QStandardItem(u"f%1"_qs.arg(database.folders[i]));
            // The parent must already be in the map, because indexing an unknown id would yield a
            // null item. Recording each new item in the map lets a later folder be its child.
            // appendRow takes ownership; the map only borrows.
            items[database.parents[i]]->appendRow(item);
            items[database.folders[i]] = item;
        }
        benchmark::DoNotOptimize(bare.view.viewport()->grab());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(database.folders.size() - base));
}

void BM_BareFoldersAdded(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    const size_t count = std::min<size_t>(50000, database.folders.size() / 2);
    BareAdded(state, database, database.folders.size() - count);
}

void BM_BareFoldersAddedUnderOneParent(benchmark::State& state) {
    SBigFolderTree& database = CrowdedDatabase();
    // The extra folders are the tail of the folder list, so the base is all that comes before
    // them.
    BareAdded(state, database, database.folders.size() - database.extra.size());
}

void BM_RepoTreeFoldersUpdated(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    const size_t count = std::min<size_t>(50000, database.folders.size() / 2);
    // Filled and expanded before the loop, so only the handling of the notifications is timed; no
    // paint is requested.
    SFilledTree filled(database);
    for (auto _ : state)
        for (size_t i = database.folders.size() - count; i < database.folders.size(); ++i)
            Notify(filled.tree, 17, database.folders[i]);
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}

void BM_BareFoldersUpdated(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    const size_t count = std::min<size_t>(50000, database.folders.size() / 2);
    SBareTree bare(database, database.folders.size());
    std::unordered_map<uint32_t, QStandardItem*>& items = bare.items;
    // A standard item ignores a text equal to its own. One pass over a newly made tree keeps every
    // setText a real change; a second pass would set the same texts again.
    for (auto _ : state)
        for (size_t i = database.folders.size() - count; i < database.folders.size(); ++i)
            items[database.folders[i]]->setText(u"g%1"_qs.arg(i));
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}

// Scrolls the expanded tree down 200 pages, each page painted once as it comes into view;
// the frames over 16.7 ms are counted.
void ScrollPages(benchmark::State& state, QTreeView& view) {
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the top and painted there untimed, so that the first measured frame is a scroll
        // like the others.
        bar->setValue(0);
        benchmark::DoNotOptimize(view.viewport()->grab());
        state.ResumeTiming();
        int slow = 0;
        double worst = 0;
        for (int page = 0; page < 200; ++page) {
            QElapsedTimer clock;
            clock.start();
            // The bar stops at its maximum: in a tree shorter than 200 pages the remaining frames
            // would repaint the last page.
            bar->setValue(bar->value() + bar->pageStep());
            benchmark::DoNotOptimize(view.viewport()->grab());
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            // Strictly over the limit: a frame of 16,700,000 ns is 16.7 ms and does not count, one
            // of 17,000,000 ns does.
            slow += ms > 16.7 ? 1 : 0;
            worst = std::max(worst, ms);
        }
        // Set, not summed, so the counters show the last pass, which is the only one with
        // Iterations(1).
        state.counters["slowFrames"] = slow;
        state.counters["worstFrameMs"] = worst;
    }
}

void BM_BareTreeScroll(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    SBareTree bare(database, database.folders.size());
    ScrollPages(state, bare.view);
}

void BM_RepoTreeScroll(benchmark::State& state) {
    SBigFolderTree& database = Database(uint32_t(state.range(0)));
    SFilledTree filled(database);
    ScrollPages(state, filled.tree);
}

} // namespace

// Each repetition calls the function again for a single pass and repeats its setup, while the
// databases persist between calls. The three results also give a mean, a median and a deviation.
BENCHMARK(BM_BareTreeFill)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RepoTreeFillIcons)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RepoTreeFillThumbnails)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareFoldersAdded)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RepoTreeFoldersAdded)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
// No argument here or in the next line: both functions use the one crowded database and never read
// a range.
BENCHMARK(BM_BareFoldersAddedUnderOneParent)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RepoTreeFoldersAddedUnderOneParent)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareFoldersUpdated)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RepoTreeFoldersUpdated)->Arg(10000)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareTreeScroll)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RepoTreeScroll)->Arg(99999)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
