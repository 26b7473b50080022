// A category payload of 100 categories over the 1,000,000-file catalog against the same
// category evaluations and bit-vector unions alone.
#include "BenchApplication.h"
#include "BigCategoryCatalog.h"
#include "document/TQOleDataSource.h"

#include <benchmark/benchmark.h>

namespace {

constexpr size_t Categories = 100;

struct SCategoryData {
    SCategoryData() {
        // Runs at most once, through the static in Data(). The range taken below is ids[10] up to
        // and including ids[109], so the tree must hold at least 110 categories.
        tree = bigcategories::Open(dir, engine);
        // The second level: each category with its own files and its children's.
        chosen.assign(tree.ids.begin() + 10, tree.ids.begin() + 10 + Categories);
    }
    // Declared ahead of the engine, so the engine is destroyed first and the folder is removed
    // after it.
    QTemporaryDir dir;
    CTQWinEngine engine;
    SBigCategoryTree tree;
    std::vector<uint32_t> chosen;
};

SCategoryData& Data() {
    static SCategoryData data;
    return data;
}

void BM_DragSetCategories(benchmark::State& state) {
    BenchApplication();
    SCategoryData& data = Data();
    for (auto _ : state) {
        // A fresh source for each iteration, so no selection carries over from the one before.
        // Building and destroying it is part of the measured time.
        CTQOleDataSource source(&data.engine);
        benchmark::DoNotOptimize(source.SetCategories(data.chosen));
        benchmark::DoNotOptimize(source.GetFiles().size());
    }
}
BENCHMARK(BM_DragSetCategories)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DragCategoryUnionsAlone(benchmark::State& state) {
    BenchApplication();
    SCategoryData& data = Data();
    for (auto _ : state) {
        // The union starts empty in each iteration. A file found in several categories sets the
        // same bit again, so Count() counts it once.
        CBitVector files;
        for (const uint32_t oid : data.chosen) {
            CTQGroup group;
            data.engine.GetGroup(oid, group);
            CBitVector set;
            group.Calculate(&data.engine.Catalog(), set);
            files |= set;
        }
        benchmark::DoNotOptimize(files.Count());
    }
}
BENCHMARK(BM_DragCategoryUnionsAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
