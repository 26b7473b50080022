// The duplicate finder's every-file run (every file an original, duplicate match, 16
// workers) over databases of random signatures (as TQSelEngineRunBench's) and of
// photograph-like ones (as SelMatchBench's), each with one planted near copy for every
// hundred files, at the limits 75 and 98: the pruned run, and where the size allows the
// run that compares every pair beside it (its matches must equal the pruned run's; the
// counter same_result says so). The first argument is the number of files in thousands,
// the second the kind (0 random, 1 photograph-like), the third the limit, the fourth 1
// for the run over every pair. The databases are built once and kept in
// $TAVORA_BENCH_DIR (else the temporary folder); the runs open them read-only.
// Where the bound cannot help: at the limit 75 a pair needs a match score of only 50 (the
// limits' own 100 is averaged in), which unrelated signatures of either kind are close
// enough to pass the bound; those runs check nearly every pair and take hours at 1,000,000.
// Photograph-like signatures at 98 leave a few candidates per file, but their cells lie
// close together, so each file's walks through the index enter many of its nodes.
#include "BenchSignatures.h"
#include "BigCatalog.h"
#include "SelLimits.h"
#include "SelMatch.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelEngine.h"
#include "TQSelector.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr uint32_t kPerFolder = 1000;
constexpr uint32_t kPlantedEvery = 100;

// A near copy: every channel moved by at most 2.
STQDBRec_3 NearCopy(const STQDBRec_3& of, std::mt19937& random) {
    STQDBRec_3 copy = of;
    for (ShapeColorInfo& cell : copy.MatchInfo.Cells) {
        cell.C1 = uint8_t(std::clamp(int(cell.C1) + int(random() % 5) - 2, 0, 255));
        cell.C2 = uint8_t(std::clamp(int(cell.C2) + int(random() % 5) - 2, 0, 255));
        cell.C3 = uint8_t(std::clamp(int(cell.C3) + int(random() % 5) - 2, 0, 255));
    }
    return copy;
}

QString DatabasePath(uint32_t thousands, int kind) {
    const QByteArray dir = qgetenv("TAVORA_BENCH_DIR");
    return (dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir)) +
           QStringLiteral("/duplicates-%1k-%2.tqd4").arg(thousands).arg(kind);
}

void BuildOnce(const QString& path, uint32_t files, int kind) {
    if (QFile::exists(path))
        return;
    CTQEngine engine;
    CTQEngine::STQCreateInfo info;
    info.Path = path + ".part.tqd4";
    if (engine.Create(info) != TQErr::Ok)
        return;
    StoreBigCatalog(engine, files / kPerFolder, kPerFolder);
    {
        CSQLiteTransaction transaction(engine.DB(), true);
        transaction.BeginTrans();
        CTQBlobStore store;
        store.Attach(QStringLiteral("b4ttqd2"), false, engine.DB());
        std::mt19937 random(31);
        STQDBRec_3 previous{};
        for (uint32_t oid = 1; oid <= files; ++oid) {
            const bool planted = oid % kPlantedEvery == 0;
            const STQDBRec_3 shape = planted ? NearCopy(previous, random)
                                     : kind == 0 ? RandomShape(random)
                                                 : PhotoShape(random);
            store.Set(oid, &shape, sizeof shape, false);
            previous = shape;
        }
        store.Close();
        transaction.Commit();
    }
    engine.Close();
    QFile::rename(info.Path, path);
}

CTQEngine* Database(uint32_t thousands, int kind) {
    static std::map<std::pair<uint32_t, int>, std::unique_ptr<CTQEngine>> engines;
    auto& engine = engines[{thousands, kind}];
    if (!engine) {
        const QString path = DatabasePath(thousands, kind);
        BuildOnce(path, thousands * 1000, kind);
        engine = std::make_unique<CTQEngine>();
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        info.ReadOnly = true;
        if (engine->Open(info, nullptr, 0) != TQErr::Ok)
            return nullptr;
    }
    return engine.get();
}

CTQSelector DuplicateSearch(int32_t limit) {
    CTQSelector selector;
    const auto put = [&](auto& feature) {
        feature.Active = true;
        CTQMemFile stream(false, 4096, 4096);
        feature.Store(&stream, true);
        selector.SetFeature(QString::fromUtf16(std::decay_t<decltype(feature)>::Key), stream);
    };
    SSelMatch match;
    match.Reset();
    match.Algorithm = 0;
    put(match);
    SSelLimits limits;
    limits.Reset();
    limits.MinScore = limit;
    put(limits);
    selector.Properties().NeedsOriginals = true;
    return selector;
}

// The matches of a run as (original, match) pairs.
std::vector<std::pair<uint32_t, uint32_t>> Pairs(const CTQResultSet& results) {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto& entry : results.Properties().Entries)
        for (const auto& match : entry.Matches)
            pairs.emplace_back(entry.Original.Oid, match.Oid);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<std::pair<uint32_t, uint32_t>> RunOnce(CTQEngine& engine, uint32_t files, int32_t limit, bool pruned,
                                                   bool& ok) {
    std::vector<STQFileDescriptor> originals;
    originals.reserve(files);
    for (uint32_t oid = 1; oid <= files; ++oid)
        originals.push_back({oid, 0, CTQURI()});
    CTQSelEngine run(&engine);
    run.SetWorkers(16);
    run.SetPruned(pruned);
    run.InitSelection(DuplicateSearch(limit), originals);
    CTQResultSet results;
    ok = run.Run(results) == TQErr::Ok;
    return Pairs(results);
}

void BM_EveryFileDuplicates(benchmark::State& state) {
    const auto thousands = uint32_t(state.range(0));
    const int kind = int(state.range(1));
    const auto limit = int32_t(state.range(2));
    const bool everyPair = state.range(3) != 0;
    CTQEngine* engine = Database(thousands, kind);
    if (!engine) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    const uint32_t files = thousands * 1000;
    size_t matches = 0;
    bool same = true;
    for (auto _ : state) {
        bool ok = false;
        const auto pairs = RunOnce(*engine, files, limit, !everyPair, ok);
        if (!ok)
            state.SkipWithError("the run failed");
        matches = pairs.size();
        if (everyPair) {
            state.PauseTiming();
            same = same && RunOnce(*engine, files, limit, true, ok) == pairs && ok;
            state.ResumeTiming();
        }
    }
    state.counters["matches"] = double(matches);
    if (everyPair)
        state.counters["same_result"] = same ? 1 : 0;
}

} // namespace

BENCHMARK(BM_EveryFileDuplicates)
    ->ArgNames({"kfiles", "photo", "limit", "every_pair"})
    ->Args({1000, 0, 98, 0})
    ->Args({100, 0, 98, 0})
    ->Args({100, 1, 98, 0})
    ->Args({100, 0, 75, 0})
    ->Args({20, 0, 98, 0})
    ->Args({20, 1, 98, 0})
    ->Args({20, 0, 75, 0})
    ->Args({20, 0, 98, 1})
    ->Args({20, 1, 98, 1})
    ->Args({20, 0, 75, 1})
    ->Args({20, 1, 75, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);
