// The check tree over a large database: a fill of 10,000 categories in five levels
// against a plain tree widget filled with the same names, and the check of the categories
// of 1,000 files of a 1,000,000-file catalog against plain bit-vector intersections of
// the same sets.
#include "BenchApplication.h"
#include "BigCategoryTree.h"
#include "BigWinCatalog.h"
#include "CheckTreeCtrl.h"
#include "TQGroup.h"
#include "TQWinEngine.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t kFolders = 1000;
constexpr uint32_t kFilesPerFolder = 1000;
// Categories per level, 10,000 in all; each category's parent is on the level above.
// Categories per level, 10,000 in all; each category's parent is on the level above.
constexpr std::initializer_list<uint32_t> kLevels = {10, 90, 900, 4000, 5000};
// Each category holds this many files from the first kSpread ids.
constexpr uint32_t kFilesPerCategory = 20;
constexpr uint32_t kSpread = 50000;
constexpr uint32_t kCheckedFiles = 1000;

struct SCategoryTree {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> ids;
    std::vector<QString> names;
    std::vector<int> parents; // index into ids, -1 for a top category
    std::vector<CBitVector> sets;
    std::vector<uint32_t> files; // the files whose categories are checked

    SCategoryTree() {
        EnsureApplication();
        OpenBigCatalog(dir, engine, kFolders, kFilesPerFolder);
        SBigCategoryTree tree = AddBigCategoryTree(engine, kLevels, kFilesPerCategory, kSpread);
        ids = std::move(tree.ids);
        names = std::move(tree.names);
        parents = std::move(tree.parents);
        sets = std::move(tree.sets);
        // Half of the files among the categories' files, half spread over the catalog.
        for (uint32_t i = 0; i < kCheckedFiles; ++i)
            files.push_back(i % 2 ? 1 + (i * 97u) % kSpread : 1 + i * 997u);
    }
};

SCategoryTree& Big() {
    return BenchObject<SCategoryTree>();
}

void BM_CheckTreeFillCategories(benchmark::State& state) {
    SCategoryTree& big = Big();
    CCheckTreeCtrl tree;
    for (auto _ : state) {
        if (tree.FillCategories(&big.engine, big.ids, false, false, false) != 10001)
            state.SkipWithError("FillCategories failed");
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_CheckTreeFillCategories)->Unit(benchmark::kMillisecond);

// The same names in the same hierarchy, straight into a tree widget.
void BM_PlainTreeWidgetFill(benchmark::State& state) {
    SCategoryTree& big = Big();
    QTreeWidget tree;
    for (auto _ : state) {
        tree.clear();
        std::vector<QTreeWidgetItem*> items;
        items.reserve(big.names.size());
        for (size_t i = 0; i < big.names.size(); ++i) {
            auto* item = new QTreeWidgetItem(QStringList{big.names[i]});
            if (big.parents[i] < 0)
                tree.addTopLevelItem(item);
            else
                items[size_t(big.parents[i])]->addChild(item);
            items.push_back(item);
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_PlainTreeWidgetFill)->Unit(benchmark::kMillisecond);

void BM_CheckTreeCategoriesOfFiles(benchmark::State& state) {
    SCategoryTree& big = Big();
    CCheckTreeCtrl tree;
    tree.FillCategories(&big.engine, big.ids, false, false, false);
    for (auto _ : state)
        tree.CheckCategoriesOfFiles(&big.engine, big.files, false);
}
BENCHMARK(BM_CheckTreeCategoriesOfFiles)->Unit(benchmark::kMillisecond);

// Every category's set intersected with the file set and compared with it.
void BM_PlainBitVectorIntersections(benchmark::State& state) {
    SCategoryTree& big = Big();
    const CBitVector files(big.files);
    for (auto _ : state) {
        uint32_t full = 0;
        uint32_t partial = 0;
        for (const CBitVector& set : big.sets) {
            CBitVector both = set;
            both &= files;
            if (both == files)
                ++full;
            else if (both.Count())
                ++partial;
        }
        benchmark::DoNotOptimize(full + partial);
    }
}
BENCHMARK(BM_PlainBitVectorIntersections)->Unit(benchmark::kMillisecond);

} // namespace
