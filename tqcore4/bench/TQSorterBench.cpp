// Sorting 1,000,000 files of a catalog by name and by smart name against a plain
// std::stable_sort of the same names by keys computed beforehand, and an XMP sort of
// 100,000 files against the sorted index listing it is built on.

#include "BigCatalog.h"
#include "../selection/TQSortKeys.h"
#include "BitVector.h"
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQSorter.h"
#include "TQURI.h"
#include "TQXMPDB.h"
#include "XString.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <random>

namespace {

constexpr uint32_t kFolders = 1000;
constexpr uint32_t kPerFolder = 1000;
constexpr uint32_t kXMPFiles = 100'000;
const char* const kTag = "dc:title";

// Names as cameras and people give them: prefixes in either case, numbers with and
// without leading zeros.
QString FileName(std::mt19937& rng) {
    static const QString prefixes[] = {u"IMG_"_qs, u"img_"_qs, u"DSC"_qs, u"Photo "_qs, u"P"_qs};
    const QString& prefix = prefixes[rng() % 5];
    const uint32_t number = rng() % 100'000;
    return prefix +
           (rng() % 2 ? QStringLiteral("%1").arg(number, 5, 10, QChar(u'0'))
                      : QString::number(number)) +
           (rng() % 3 ? u".JPG"_qs : u"-edit.jpg"_qs);
}

// A catalog of 1,000,000 files in 1,000 folders written straight into the tables and
// loaded by Open; the first 100,000 files have one XMP value each.
struct SBigCatalog {
    QTemporaryDir dir;
    CTQEngine engine;
    std::vector<uint32_t> listed; // every file, shuffled
    SBigCatalog() {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath("big.tqd4");
        engine.Create(info);
        std::mt19937 rng(26);
        StoreBigCatalog(engine, kFolders, kPerFolder, [&](uint32_t, uint32_t) { return FileName(rng); });
        {
            CSQLiteTransaction transaction(engine.DB(), true);
            transaction.BeginTrans();
            for (uint32_t file = 1; file <= kXMPFiles; ++file) {
                SFTIRecord value;
                value.tag = kTag;
                value.value = "Title " + std::to_string(rng() % 50'000);
                value.schema = 1;
                engine.XMPDB()->FTISetU(file, {value});
            }
            transaction.Commit();
        }
        engine.Close();
        engine.Open(info, nullptr, 0);
        listed.resize(kFolders * kPerFolder);
        std::iota(listed.begin(), listed.end(), 1u);
        std::shuffle(listed.begin(), listed.end(), rng);
    }
};

SBigCatalog& Big() {
    static SBigCatalog big;
    return big;
}

CTQSortDefinition ByAttribute(int32_t attribute, const QString& tag = {}) {
    CTQSortDefinition definition;
    definition.Items().emplace_back().Attribute = attribute;
    definition.Items().back().XMPTag = tag;
    return definition;
}

void SorterSort(benchmark::State& state, const CTQSortDefinition& definition, size_t count) {
    SBigCatalog& big = Big();
    CTQSorter sorter;
    sorter.Create(&big.engine, definition);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint32_t> oids(big.listed.begin(), big.listed.begin() + ptrdiff_t(count));
        state.ResumeTiming();
        if (sorter.Sort(oids, CQDLBlobDB::SSelector{}, false) != 10001)
            state.SkipWithError("sort failed");
    }
    // The cache, and what the sort holds while it runs.
    state.counters["bytes/file"] =
        double(sorter.CacheBytes()) / double(count) + double(CTQSorter::SortBytesPerFile());
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}

// The same names sorted by keys computed once per file before the sort.
void StableSortKeys(benchmark::State& state, QString (*key)(QStringView)) {
    SBigCatalog& big = Big();
    std::vector<QString> names;
    for (uint32_t oid : big.listed)
        names.push_back(big.engine.Catalog().GetFile(oid)->Properties().Name);
    size_t keyBytes = 0;
    for (auto _ : state) {
        std::vector<std::pair<QString, uint32_t>> keyed(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            keyed[i] = {key(names[i]), big.listed[i]};
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return TQSortKeys::CompareUnits(a.first, b.first) < 0;
        });
        benchmark::DoNotOptimize(keyed.data());
        keyBytes = keyed.capacity() * sizeof keyed[0];
        for (const auto& k : keyed)
            keyBytes += size_t(k.first.capacity()) * 2 + 24; // the text block with its header
    }
    state.counters["bytes/file"] = double(keyBytes) / double(names.size());
    state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}

void SorterSmartName(benchmark::State& state) {
    SorterSort(state, ByAttribute(STQSortItemDefinition::SmartFileName), kFolders * kPerFolder);
}
void StableSortUpperCased(benchmark::State& state) {
    StableSortKeys(state, &TQSortKeys::Upper);
}
void SorterFileName(benchmark::State& state) {
    SorterSort(state, ByAttribute(STQSortItemDefinition::FileName), kFolders * kPerFolder);
}
void StableSortFolded(benchmark::State& state) {
    StableSortKeys(state, &TQSortKeys::Folded);
}
void SorterXMP(benchmark::State& state) {
    SorterSort(state, ByAttribute(STQSortItemDefinition::XMPValue, QString::fromUtf8(kTag)),
               kXMPFiles);
}
// The listing alone, restricted to the same files.
void FTIGetSortedListing(benchmark::State& state) {
    SBigCatalog& big = Big();
    CBitVector files;
    for (size_t i = 0; i < kXMPFiles; ++i)
        files.Set(big.listed[i]);
    std::vector<SFTISortItem> items;
    for (auto _ : state)
        big.engine.XMPDB()->FTIGetSorted(QString::fromUtf8(kTag), items, true, &files);
    state.SetItemsProcessed(state.iterations() * int64_t(kXMPFiles));
}

BENCHMARK(SorterSmartName)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortUpperCased)->Unit(benchmark::kMillisecond);
BENCHMARK(SorterFileName)->Unit(benchmark::kMillisecond);
BENCHMARK(StableSortFolded)->Unit(benchmark::kMillisecond);
BENCHMARK(SorterXMP)->Unit(benchmark::kMillisecond);
BENCHMARK(FTIGetSortedListing)->Unit(benchmark::kMillisecond);

} // namespace
