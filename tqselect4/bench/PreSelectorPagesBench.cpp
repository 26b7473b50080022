// The categories and folders pages over a catalog of 1,000,000 files in 10,000 folders
// with 10,000 categories: showing a page (its lazy fill and the checks of a 1,000-entry
// list) beside the check tree's own fill and checks, and storing 1,000 ticked items
// beside the tree's own collection of them, in the same run.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "CheckTreeCtrl.h"
#include "SQLiteTransaction.h"
#include "SelCategories.h"
#include "SelFolders.h"
#include "TQGroup.h"
#include "TQMemFile.h"
#include "TQWinEngine.h"
#include "builder/SelDefMaster.h"
#include "pages/PPSelCategory.h"
#include "pages/PPSelFolders.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t kFolders = 10000;
constexpr uint32_t kFilesPerFolder = 100;
// Categories per level, 10,000 in all, each below one of the level above.
constexpr uint32_t kLevels[] = {10, 90, 900, 4000, 5000};
// Ticked takes every tenth id, so reaching this count needs a list of at least 9,991 ids. The
// levels above add up to 10,000 categories, and the last index taken is 9,990.
constexpr size_t kTicked = 1000;

// Holds what the benchmarks below share. Members are destroyed in reverse order: the master goes
// first, then its host widget, then the engine the master points to, and the temporary directory
// last, after the engine that works in it. Keep the declarations in this order.
struct SBigDatabase {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> categories;
    std::vector<uint32_t> folders;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CSelDefMaster> master;

    SBigDatabase() {
        // Qt reads this variable while the application object is being constructed, so it has to
        // be set before EnsureApplication.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        EnsureApplication();
        OpenBigCatalog(dir, engine, kFolders, kFilesPerFolder);
        // One transaction around all the inserts. Outside a transaction SQLite commits each
        // statement on its own, which would make building 10,000 categories far slower.
        CSQLiteTransaction transaction(engine.DB(), true);
        transaction.BeginTrans();
        uint32_t previousStart = 0;
        uint32_t previousCount = 0;
        for (uint32_t count : kLevels) {
            // Index in categories at which this level begins; the next level uses it to find its
            // parents.
            const auto start = uint32_t(categories.size());
            for (uint32_t i = 0; i < count; ++i) {
                CTQGroup group;
                group.Name() = QStringLiteral("Category %1").arg(start + i);
                // Children are dealt round-robin over the level above. In the third level
                // previousStart is 10 and previousCount is 90, so i = 95 gives 95 % 90 = 5 and the
                // parent categories[15]. On the first level previousCount is 0, which gives parent
                // 0 and also keeps the remainder from dividing by zero.
                group.Parent() = previousCount ? categories[previousStart + i % previousCount] : 0;
                static_cast<CTQEngine&>(engine).AddGroup(group);
                // Read after AddGroup, because the next level uses these ids as parents.
                categories.push_back(group.Oid());
            }
            previousStart = start;
            previousCount = count;
        }
        transaction.Commit();
        engine.GetRootFolders(folders);
        host = std::make_unique<QWidget>();
        master = std::make_unique<CSelDefMaster>(host.get());
        master->SetEngine(&engine);
        master->Create();
    }
    // Returns the first page of the requested type, and aborts if the master has none. The
    // reference is to the master's own page, so whatever one benchmark loads into it is still
    // there for the next.
    template <class Page> Page& PageOf() {
        for (CPPSelBase* page : master->Pages())
            if (auto* found = dynamic_cast<Page*>(page))
                return *found;
        std::abort();
    }
    // Every tenth id, kTicked of them.
    static std::vector<uint32_t> Ticked(const std::vector<uint32_t>& ids) {
        std::vector<uint32_t> ticked;
        // Over the 10,000 categories this picks 1, 9, 90, 400 and 500 from the five levels, so
        // ticks fall at every depth of the tree.
        for (size_t i = 0; i < ids.size() && ticked.size() < kTicked; i += 10)
            ticked.push_back(ids[i]);
        return ticked;
    }
};

SBigDatabase& Big() {
    return BenchObject<SBigDatabase>();
}

// Takes the record by value, so setting Active leaves the caller's record alone. The file is
// returned at the position Store left it, which is why ShowPage and StorePage rewind their copies
// before loading.
template <class Record> CTQMemFile Feature(Record record) {
    record.Active = true;
    CTQMemFile file(false, 65536, 65536);
    record.Store(&file, true);
    return file;
}

CTQMemFile CategoriesFeature() {
    SSelCategories record;
    record.Mode = 1;
    record.Categories = SBigDatabase::Ticked(Big().categories);
    return Feature(record);
}

CTQMemFile FoldersFeature() {
    SSelFolders record;
    record.Mode = 1;
    record.Folders = SBigDatabase::Ticked(Big().folders);
    return Feature(record);
}

// A load marks the tree unfilled, the show fills it and ticks the list.
template <class Page> void ShowPage(benchmark::State& state, const CTQMemFile& feature) {
    Page& page = Big().PageOf<Page>();
    for (auto _ : state) {
        // Copying, resetting and loading stay off the clock; only OnShowPage and the item count
        // are timed.
        state.PauseTiming();
        CTQMemFile in = feature;
        in.Rewind();
        page.Reset();
        page.Load(in);
        state.ResumeTiming();
        page.OnShowPage();
        benchmark::DoNotOptimize(page.Tree().topLevelItemCount());
    }
}

void BM_CategoriesPageShow(benchmark::State& state) {
    ShowPage<CPPSelCategory>(state, CategoriesFeature());
}
BENCHMARK(BM_CategoriesPageShow)->Unit(benchmark::kMillisecond);

void BM_CheckTreeCategoriesFillAndTick(benchmark::State& state) {
    SBigDatabase& big = Big();
    const std::vector<uint32_t> ticked = SBigDatabase::Ticked(big.categories);
    // The control outlives the iterations, so from the second pass on the fill starts from a
    // populated tree.
    CCheckTreeCtrl tree;
    for (auto _ : state) {
        // The id query is timed together with the fill and the ticks, while the list of ids to
        // tick is built once beforehand.
        std::vector<uint32_t> ids;
        big.engine.GetGroups(ids);
        tree.FillCategories(&big.engine, ids, false, true, false);
        tree.SetCheckedItems(ticked, false);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_CheckTreeCategoriesFillAndTick)->Unit(benchmark::kMillisecond);

void BM_FoldersPageShow(benchmark::State& state) {
    ShowPage<CPPSelFolders>(state, FoldersFeature());
}
BENCHMARK(BM_FoldersPageShow)->Unit(benchmark::kMillisecond);

void BM_CheckTreeFoldersFillAndCheck(benchmark::State& state) {
    SBigDatabase& big = Big();
    const std::vector<uint32_t> ticked = SBigDatabase::Ticked(big.folders);
    CCheckTreeCtrl tree;
    for (auto _ : state) {
        std::vector<uint32_t> roots;
        big.engine.GetRootFolders(roots);
        tree.FillFolders(&big.engine, roots, false);
        tree.SetCheckedItems(ticked, true);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_CheckTreeFoldersFillAndCheck)->Unit(benchmark::kMillisecond);

// Unlike ShowPage, this loads and shows the page once, before the loop. The show has to come
// before the first Store, since after a load the tree is still unfilled.
template <class Page> void StorePage(benchmark::State& state, const CTQMemFile& feature) {
    Page& page = Big().PageOf<Page>();
    CTQMemFile in = feature;
    in.Rewind();
    page.Reset();
    page.Load(in);
    page.OnShowPage();
    CTQMemFile out(false, 65536, 65536);
    for (auto _ : state) {
        // Each store starts again at the beginning, so the file does not grow with the number of
        // iterations.
        out.Rewind();
        page.Store(out);
        benchmark::DoNotOptimize(out.GetFileSize());
    }
}

void BM_CategoriesPageStore(benchmark::State& state) {
    StorePage<CPPSelCategory>(state, CategoriesFeature());
}
BENCHMARK(BM_CategoriesPageStore)->Unit(benchmark::kMicrosecond);

void BM_FoldersPageStore(benchmark::State& state) {
    StorePage<CPPSelFolders>(state, FoldersFeature());
}
BENCHMARK(BM_FoldersPageStore)->Unit(benchmark::kMicrosecond);

// The trees the pages filled, collected by the control alone.
template <class Page> void CollectTicks(benchmark::State& state) {
    // Nothing is loaded here: the ticks collected are those the show and store benchmarks left in
    // this page, so those have to run earlier in the same process.
    Page& page = Big().PageOf<Page>();
    std::vector<uint32_t> keys;
    for (auto _ : state) {
        page.Tree().GetCheckedItems(keys);
        benchmark::DoNotOptimize(keys.size());
    }
}

void BM_CheckTreeCategoriesGetChecked(benchmark::State& state) {
    CollectTicks<CPPSelCategory>(state);
}
BENCHMARK(BM_CheckTreeCategoriesGetChecked)->Unit(benchmark::kMicrosecond);

void BM_CheckTreeFoldersGetChecked(benchmark::State& state) {
    CollectTicks<CPPSelFolders>(state);
}
BENCHMARK(BM_CheckTreeFoldersGetChecked)->Unit(benchmark::kMicrosecond);

} // namespace
