// The categories page of the thumbnail property window over a catalog of 1,000,000 files
// with 10,000 categories in five levels, each holding a share of the first 100,000 files:
// a fill for 100,000 and for 1,000,000 selected files (every file, as Ctrl+A leaves a
// million-file window), also with every name measured anew after a font change, against
// the engine's one list-form read of the files' categories followed by a plain bit-vector
// intersection of each category found with the selection.
#include "BenchApplication.h"
#include "BigCategoryCatalog.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "thumbs/ThumbPropGroupListBox.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::map<int64_t, std::vector<uint32_t>> selections;
    // The categories' sets as the catalog keeps them (sized to its files), read once.
    std::unordered_map<uint32_t, CBitVector> sets;

    SCatalog() {
        BenchApplication();
        const SBigCategoryTree tree = bigcategories::Open(dir, engine);
        for (uint32_t id : tree.ids) {
            CTQGroup group;
            engine.GetGroup(id, group);
            sets.emplace(id, group.Images());
        }
    }
    // The first count files of the catalog.
    const std::vector<uint32_t>& Selection(int64_t count) {
        std::vector<uint32_t>& files = selections[count];
        for (uint32_t file = 1; files.size() < size_t(count); ++file)
            files.push_back(file);
        return files;
    }
};

SCatalog& Big() {
    static SCatalog big;
    return big;
}

void BM_CategoryPageFill(benchmark::State& state) {
    SCatalog& big = Big();
    const std::vector<uint32_t>& files = big.Selection(state.range(0));
    CThumbPropGroupListBox list;
    list.AttachEngine(&big.engine);
    for (auto _ : state)
        list.Fill(files);
    state.counters["rows"] = double(list.count());
}
BENCHMARK(BM_CategoryPageFill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first fill after a font change, which measures every name again.
void BM_CategoryPageFillInNewFont(benchmark::State& state) {
    SCatalog& big = Big();
    const std::vector<uint32_t>& files = big.Selection(state.range(0));
    CThumbPropGroupListBox list;
    list.AttachEngine(&big.engine);
    QFont font = list.font();
    for (auto _ : state) {
        state.PauseTiming();
        font.setPointSize(font.pointSize() == 9 ? 10 : 9);
        list.setFont(font);
        state.ResumeTiming();
        list.Fill(files);
    }
}
BENCHMARK(BM_CategoryPageFillInNewFont)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The baseline: the one read of the categories and a plain intersection for each.
void BM_FileGroupsAndPlainIntersections(benchmark::State& state) {
    SCatalog& big = Big();
    const std::vector<uint32_t>& files = big.Selection(state.range(0));
    size_t partial = 0;
    for (auto _ : state) {
        std::vector<uint32_t> groups;
        big.engine.GetFileGroups(files, groups, false);
        const CBitVector selection(files);
        partial = 0;
        for (uint32_t oid : groups) {
            CBitVector held = big.sets.at(oid);
            partial += (held &= selection) == selection ? 0 : 1;
        }
        benchmark::DoNotOptimize(partial);
    }
    state.counters["partial"] = double(partial);
}
BENCHMARK(BM_FileGroupsAndPlainIntersections)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
