// View filters over a catalog of 1,000,000 files, each against the least work that gives
// the same answer: the criteria against the same intersections of raw file sets, the
// name mask against a plain PCRE2 loop over the names, and buddy hiding on 100,000 files
// against a plain hash grouping of their names.
#include "BenchTarget.h"
#include "BigWinCatalog.h"
#include "TQCatFile.h"
#include "TQFileLinks.h"
#include "TQFilter.h"
#include "TQGroup.h"
#include "TQWinEngine.h"

// pcre2.h needs this width before it is included. 16 maps the unsuffixed names to the 16-bit
// library, so the UTF-16 text of a QString goes in without conversion.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unordered_map>

namespace {

// A document engine over a catalog written straight into its tables; files alternate
// between ".JPG" and ".NEF" names of the same base.
struct SBigFilterCatalog {
    // Declared before the engine and so destroyed after it: the folder outlives the engine that
    // has its database open there.
    QTemporaryDir dir;
    CTQWinEngine engine;
    Target target;
    uint32_t group = 0;
    std::vector<unsigned long> files;

    SBigFilterCatalog(uint32_t folders, uint32_t perFolder) {
        App();
        // Dividing by two gives neighbours one base name: 6 and 7 become IMG_0000003.JPG and
        // IMG_0000003.NEF. The first argument is ignored, so it does not make names differ.
        OpenBigCatalog(dir, engine, folders, perFolder, [](uint32_t, uint32_t i) {
            return QStringLiteral("IMG_%1.%2").arg(i / 2, 7, 10, QChar(u'0')).arg(i % 2 ? u"NEF" : u"JPG");
        });
        engine.SetNotifyCallbackWindow(&target, 1);
        const uint32_t count = folders * perFolder;
        CTQGroup category;
        category.Name() = u"Even"_qs;
        CBitVector marks;
        // Relies on the catalog numbering its files from 1 to count without gaps. Even ids go into
        // the category and multiples of three are bookmarked, so the two sets overlap at 6, 12, 18
        // and so on.
        for (uint32_t oid = 1; oid <= count; ++oid) {
            if (oid % 2 == 0)
                category.Images().Set(oid);
            if (oid % 3 == 0)
                marks.Set(oid, 32);
            files.push_back(oid);
        }
        engine.AddGroup(category);
        // Read after the add, so that it is the id under which the engine stored the category.
        group = category.Oid();
        engine.SetBookmarks(marks);
    }
};

// Built on the first call and shared by the benchmarks that follow, which must therefore leave it
// unchanged. They call it before their timed loop, so building it is not measured.
SBigFilterCatalog& Million() {
    static SBigFilterCatalog big(1000, 1000);
    return big;
}

SBigFilterCatalog& HundredThousand() {
    static SBigFilterCatalog big(100, 1000);
    return big;
}

// Makes the buddy test reachable.
class CBenchFilter : public CTQFilter {
public:
    using CTQFilter::ApplyBuddies;
    using CTQFilter::CTQFilter;
};

void BM_FilterApplyCriteria(benchmark::State& state) {
    SBigFilterCatalog& big = Million();
    CTQFilter filter(&big.engine);
    filter.ShowBookmarks() = true;
    filter.RankMask() = 0x10001;
    filter.LabelMask() = 0x10000;
    filter.Groups() = {big.group};
    for (auto _ : state) {
        // Apply narrows the list in place, so each pass starts from a fresh copy. The raw
        // intersections make the same copy inside their loop, which keeps the two times
        // comparable.
        std::vector<unsigned long> files = big.files;
        filter.Apply(files, nullptr);
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_FilterApplyCriteria)->Unit(benchmark::kMillisecond);

void BM_RawCriteriaIntersections(benchmark::State& state) {
    SBigFilterCatalog& big = Million();
    CTQCatalog& catalog = big.engine.Catalog();
    for (auto _ : state) {
        std::vector<unsigned long> files = big.files;
        CBitVector set;
        for (const unsigned long oid : files)
            set.Set(uint32_t(oid), 32);
        set &= big.engine.Bookmarks();
        // The two ranks are united before they narrow the set, because a file may have either one.
        // Intersecting with each in turn would demand both.
        CBitVector unrated, one, unlabelled, category;
        catalog.GetRank(0, unrated);
        catalog.GetRank(1, one);
        unrated |= one;
        set &= unrated;
        catalog.GetLabel(nullptr, unlabelled);
        set &= unlabelled;
        // The stored category is read again on every pass, so its cost is part of the measured
        // time.
        CTQGroup group;
        big.engine.GetGroup(big.group, group);
        group.Calculate(&catalog, category);
        set &= category;
        // Keeps the remaining ids in their order. Of 1,000,000 files at most 166,666 can stay, the
        // ids divisible by both 2 and 3, before rank and label narrow them further.
        std::erase_if(files, [&](unsigned long oid) { return !set.Test(uint32_t(oid)); });
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_RawCriteriaIntersections)->Unit(benchmark::kMillisecond);

void BM_FilterNameMask(benchmark::State& state) {
    SBigFilterCatalog& big = Million();
    CTQFilter filter(&big.engine);
    filter.FileNameMask() = u"\\.jpg"_qs;
    for (auto _ : state) {
        std::vector<unsigned long> files = big.files;
        filter.Apply(files, nullptr);
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_FilterNameMask)->Unit(benchmark::kMillisecond);

void BM_RawPcre2NameLoop(benchmark::State& state) {
    SBigFilterCatalog& big = Million();
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Compiled once, outside the timing. The pattern is in lower case while the loop turns names
    // into upper case, so without PCRE2_CASELESS nothing would match.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(u"\\.jpg"), PCRE2_ZERO_TERMINATED,
                                     PCRE2_CASELESS, &error, &offset, nullptr);
    // One match block serves every name, which spares the loop an allocation per file.
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    for (auto _ : state) {
        std::vector<unsigned long> kept;
        for (const unsigned long oid : big.files) {
            CTQCatFile file;
            if (big.engine.GetFile(uint32_t(oid), file) != 10001)
                continue;
            const QString name = file.Properties().Name.toUpper();
            // The length counts 16-bit units, as QString::size() does. A negative result means no
            // match or an error, and either way the file is left out.
            if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(name.utf16()), PCRE2_SIZE(name.size()),
                            0, 0, match, nullptr) >= 0)
                kept.push_back(oid);
        }
        benchmark::DoNotOptimize(kept.data());
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
}
BENCHMARK(BM_RawPcre2NameLoop)->Unit(benchmark::kMillisecond);

void BM_FilterHideBuddies(benchmark::State& state) {
    SBigFilterCatalog& big = HundredThousand();
    CBenchFilter filter(&big.engine);
    filter.HideBuddies() = true;
    CTQFileLinks links;
    // The ids are narrowed to 32 bits and put into a set once. Each pass then copies the set,
    // since ApplyBuddies changes the one it is given.
    const CBitVector all(std::vector<uint32_t>(big.files.begin(), big.files.end()));
    for (auto _ : state) {
        CBitVector set = all;
        filter.ApplyBuddies(set, &links);
        benchmark::DoNotOptimize(set.FirstSet());
    }
}
BENCHMARK(BM_FilterHideBuddies)->Unit(benchmark::kMillisecond);

void BM_RawNameHashGrouping(benchmark::State& state) {
    SBigFilterCatalog& big = HundredThousand();
    for (auto _ : state) {
        std::unordered_map<QString, std::vector<uint32_t>> groups;
        for (const unsigned long oid : big.files) {
            CTQCatFile file;
            if (big.engine.GetFile(uint32_t(oid), file) != 10001)
                continue;
            const QString& name = file.Properties().Name;
            // The key is the name up to its first dot, case folded: IMG_0000003.JPG and
            // IMG_0000003.NEF both become img_0000003. For a name without a dot indexOf gives -1,
            // and left(-1) returns the whole name.
            groups[name.left(name.indexOf(u'.')).toCaseFolded()].push_back(uint32_t(oid));
        }
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_RawNameHashGrouping)->Unit(benchmark::kMillisecond);

} // namespace
