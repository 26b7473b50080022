// Category sets over 1,000,000 files against the same word operations on raw bit
// vectors: the files in no category over 1,000 root categories, and a formula over ten
// categories with AND, OR and NOT.

#include "BigCatalog.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr uint32_t kFolders = 100;
constexpr uint32_t kPerFolder = 10'000;
constexpr uint32_t kFiles = kFolders * kPerFolder;
constexpr uint32_t kRoots = 1'000;

// Category i holds every file whose OID leaves remainder i by kRoots, among the first
// 600,000: 60% of the files are assigned.
CBitVector RootSet(uint32_t i) {
    // OIDs start at 1 and serve directly as bit positions, so the set needs one place more than
    // there are files for OID 1,000,000 to fit.
    CBitVector set(kFiles + 1);
    // OID 0 is no file, so category 0 starts at 1,000 instead. Each category gets 600 files:
    // category 1 holds 1, 1,001 and so on to 599,001, category 0 holds 1,000 to 600,000. No file
    // is in two categories.
    for (uint32_t oid = i == 0 ? kRoots : i; oid <= 600'000; oid += kRoots)
        set.Set(oid);
    return set;
}

struct SBigCategories {
    // Declared before the engine and therefore destroyed after it, so the folder is removed only
    // when the engine no longer uses the database in it.
    QTemporaryDir dir;
    CTQEngine engine;
    std::vector<uint32_t> roots;
    uint32_t formula = 0;
    SBigCategories() {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath("groups.tqd4");
        engine.Create(info);
        StoreBigCatalog(engine, kFolders, kPerFolder);
        // The files were written to the tables directly; opening the database again is what loads
        // them into the catalog the benchmarks query.
        engine.Close();
        engine.Open(info, nullptr, 0);
        CTQCatalog& catalog = engine.Catalog();
        // One transaction spans all the categories. Each of them stores the header for its new OID
        // as well as its own record, and without the transaction SQLite would commit every such
        // write separately.
        CSQLiteTransaction transaction(engine.DB(), true);
        transaction.BeginTrans();
        for (uint32_t i = 0; i < kRoots; ++i) {
            CTQGroup group(catalog.GenerateGroupOID());
            group.Name() = QStringLiteral("C%1").arg(i);
            group.Images() = RootSet(i);
            catalog.AddGroup(group);
            roots.push_back(group.Oid());
        }
        CTQGroup f(catalog.GenerateGroupOID());
        f.Name() = "F";
        catalog.AddGroup(f);
        // C0 to C9 were added in the loop above, so every name in the formula exists by now.
        f.SetExpression(&catalog, "(\"C0\" OR \"C1\" OR \"C2\" OR \"C3\") AND \"@All\" NOT \"C4\" OR \"C5\" "
                                  "AND (\"C6\" OR \"C7\") NOT \"C8\" OR \"C9\"");
        catalog.UpdateGroup(f);
        formula = f.Oid();
        transaction.Commit();
    }
};

// The database is built on the first call and shared by the benchmarks. Each of them calls this
// before its timed loop, so the building is never part of a measured time.
SBigCategories& Big() {
    static SBigCategories big;
    return big;
}

// Reports the heap still in use after the loop, not the peak during it. A heap that shrank counts
// as 0, because the unsigned difference would otherwise wrap to a huge number.
void ReportMemory(benchmark::State& state, size_t before) {
    const size_t after = mallinfo2().uordblks;
    state.counters["heap bytes/file"] = double(after > before ? after - before : 0) / kFiles;
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void GroupUnassignedImages(benchmark::State& state) {
    CTQCatalog& catalog = Big().engine.Catalog();
    CBitVector out;
    const size_t before = mallinfo2().uordblks;
    for (auto _ : state) {
        catalog.GetUnassignedImages(out);
        benchmark::DoNotOptimize(out.FirstSet());
    }
    ReportMemory(state, before);
    state.counters["unassigned"] = double(out.Count());
}
BENCHMARK(GroupUnassignedImages)->Unit(benchmark::kMillisecond);

void RawUnassignedImages(benchmark::State& state) {
    // The sets are built before the heap is read, so their memory does not count towards the
    // result.
    std::vector<CBitVector> sets;
    for (uint32_t i = 0; i < kRoots; ++i)
        sets.push_back(RootSet(i));
    const CBitVector& all = Big().engine.Catalog().FileSet();
    CBitVector out;
    const size_t before = mallinfo2().uordblks;
    for (auto _ : state) {
        CBitVector assigned;
        for (const CBitVector& set : sets)
            assigned |= set;
        out = all;
        // Computes "all and not assigned". An XOR with the assigned set itself would add assigned
        // files missing from the file set, so the overlap is taken first. With files 1 to
        // 1,000,000 and 1 to 600,000 assigned, 400,000 remain.
        CBitVector both(out);
        both &= assigned;
        out ^= both;
        benchmark::DoNotOptimize(out.FirstSet());
    }
    ReportMemory(state, before);
}
BENCHMARK(RawUnassignedImages)->Unit(benchmark::kMillisecond);

void GroupCalculateFormula(benchmark::State& state) {
    CTQCatalog& catalog = Big().engine.Catalog();
    CTQGroup group;
    catalog.LookupGroup(Big().formula, group);
    CBitVector out;
    const size_t before = mallinfo2().uordblks;
    for (auto _ : state) {
        group.Calculate(&catalog, out);
        benchmark::DoNotOptimize(out.FirstSet());
    }
    ReportMemory(state, before);
    state.counters["files"] = double(out.Count());
}
BENCHMARK(GroupCalculateFormula)->Unit(benchmark::kMillisecond);

// The same formula in postfix order on raw sets: left to right, one set per operand.
void RawCalculateFormula(benchmark::State& state) {
    std::vector<CBitVector> c;
    for (uint32_t i = 0; i < 10; ++i)
        c.push_back(RootSet(i));
    const CBitVector& all = Big().engine.Catalog().FileSet();
    CBitVector out;
    const size_t before = mallinfo2().uordblks;
    for (auto _ : state) {
        // Removes right from left through their overlap. For left {1, 2} and right {2, 3} the
        // overlap is {2} and the result {1}; a direct XOR would give {1, 3}.
        auto without = [](CBitVector& left, const CBitVector& right) {
            CBitVector both(left);
            both &= right;
            left ^= both;
        };
        CBitVector a(c[0]);
        a |= c[1];
        a |= c[2];
        a |= c[3];
        a &= all;
        without(a, c[4]);
        a |= c[5];
        // The bracketed operand needs a set of its own, because it must be complete before the
        // AND. C6 and C7 share no file with what has been gathered so far, so the AND empties the
        // set and only the 600 files of C9 are left at the end.
        CBitVector b(c[6]);
        b |= c[7];
        a &= b;
        without(a, c[8]);
        a |= c[9];
        out = std::move(a);
        benchmark::DoNotOptimize(out.FirstSet());
    }
    ReportMemory(state, before);
    state.counters["files"] = double(out.Count());
}
BENCHMARK(RawCalculateFormula)->Unit(benchmark::kMillisecond);

} // namespace
