// FolderWatch's duplicate detection: the CRC detection of 1,000 and of 100,000 new files
// (bookmark action) in a database of 1,000,000 files (10,000 folders of 100), against
// looking each file up in the catalog's CRC index in the same run; and the detection of
// 100 new files with a visual-similarity template against 1,000,000 signatures (1,000
// folders of 1,000) on every core, against the engine's RunSelection called directly with
// the same template and against the same matcher on one thread. The databases are built
// once per run in the temporary folder (the signature one takes about 1.7 GB).
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "BitVector.h"
#include "QuickMatchDatabase.h"
#include "TQCatFile.h"
#include "TQCatalog.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelEngine.h"
#include "TQWinEngine.h"
#include "match/DlgFolderWatch.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

constexpr uint32_t CrcFolders = 10000;
constexpr uint32_t CrcPerFolder = 100;
constexpr uint32_t CrcFiles = CrcFolders * CrcPerFolder;
constexpr uint32_t SimilarNewFiles = 100;

// The million-file database of the CRC runs, made once; each benchmark opens its own
// engine, so that none outlives the program's statics.
const CTQEngine::STQCreateInfo& CrcDatabase() {
    static QTemporaryDir dir;
    static const CTQEngine::STQCreateInfo info = MakeSettledBigCatalog(dir, CrcFolders, CrcPerFolder);
    return info;
}

// The million signatures with the quick-match template stored, made once.
struct SSimilarityDatabase {
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    uint32_t templateOid = 0;
    bool made = false;

    SSimilarityDatabase() {
        info.Path = dir.filePath(u"signatures.tqd4"_qs);
        {
            CTQWinEngine engine;
            engine.Create(info, {}, QString());
        }
        {
            CTQEngine core;
            core.Open(info, nullptr, 0);
            StoreBigCatalog(core, kQuickMatchFolders, kQuickMatchPerFolder);
            StoreRandomShapes(core, kQuickMatchFiles);
        }
        CTQWinEngine engine;
        CTQSelector selector = QuickMatchSelector();
        selector.Properties().Name = u"Similar images"_qs;
        made = engine.Open(info) == TQErr::Ok && engine.AddSelectionTemplate(selector) == TQErr::Ok;
        templateOid = selector.Oid();
    }
};

const SSimilarityDatabase& SimilarityDatabase() {
    static const SSimilarityDatabase database;
    return database;
}

// The new files spread over the database.
std::vector<uint32_t> Spread(uint32_t count, uint32_t files) {
    std::vector<uint32_t> oids;
    for (uint32_t i = 0; i < count; ++i)
        oids.push_back(1 + i * (files / count));
    return oids;
}

std::vector<STQFileDescriptor> Originals(CTQWinEngine& engine, const std::vector<uint32_t>& oids) {
    std::vector<STQFileDescriptor> originals;
    for (const uint32_t oid : oids) {
        CTQCatFile file;
        engine.GetFile(oid, file);
        originals.emplace_back(oid, file.Properties().FolderOid, CTQURI());
    }
    return originals;
}

void BM_FolderWatchCrcDetection(benchmark::State& state) {
    BenchApplication();
    CTQWinEngine engine;
    if (engine.Open(CrcDatabase()) != TQErr::Ok) {
        state.SkipWithError("the database could not be opened");
        return;
    }
    CDlgFolderWatch dialog(engine, nullptr);
    const std::vector<uint32_t> files = Spread(uint32_t(state.range(0)), CrcFiles);
    for (auto _ : state)
        if (dialog.DetectDuplicates(files) != TQErr::Ok)
            state.SkipWithError("the detection failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FolderWatchCrcDetection)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);

// What the detection stands against: each new file's record, then the files of its CRC-32
// and size from the catalog's index.
void BM_CrcIndexLookups(benchmark::State& state) {
    CTQWinEngine engine;
    if (engine.Open(CrcDatabase()) != TQErr::Ok) {
        state.SkipWithError("the database could not be opened");
        return;
    }
    const std::vector<uint32_t> files = Spread(uint32_t(state.range(0)), CrcFiles);
    for (auto _ : state) {
        for (const uint32_t oid : files) {
            CTQCatFile file;
            engine.GetFile(oid, file);
            CBitVector same;
            engine.Catalog().GetFilesForCRC(file.Properties().CRC, file.Properties().FileSize, same);
            benchmark::DoNotOptimize(same);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CrcIndexLookups)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_FolderWatchSimilarityDetection(benchmark::State& state) {
    BenchApplication();
    const SSimilarityDatabase& database = SimilarityDatabase();
    CTQWinEngine engine;
    if (!database.made || engine.Open(database.info) != TQErr::Ok) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    SFolderWatchSettings settings;
    settings.DatabaseId = engine.GetUniqueId();
    settings.UseCRC = false;
    settings.SelectionTemplate = database.templateOid;
    settings.Save(SFolderWatchSettings::FilePath(engine));
    CDlgFolderWatch dialog(engine, nullptr);
    dialog.OnInitDialog();
    const std::vector<uint32_t> files = Spread(SimilarNewFiles, kQuickMatchFiles);
    for (auto _ : state)
        if (dialog.DetectDuplicates(files) != TQErr::Ok)
            state.SkipWithError("the detection failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuickMatchFiles);
}
BENCHMARK(BM_FolderWatchSimilarityDetection)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The signature database opened with its template and the new files as originals.
struct SSimilarRun {
    CTQWinEngine engine;
    CTQSelector selector;
    std::vector<STQFileDescriptor> originals;
    bool open = false;

    SSimilarRun() {
        const SSimilarityDatabase& database = SimilarityDatabase();
        open = database.made && engine.Open(database.info) == TQErr::Ok &&
               engine.GetSelectionTemplate(database.templateOid, selector) == TQErr::Ok;
        if (open)
            originals = Originals(engine, Spread(SimilarNewFiles, kQuickMatchFiles));
    }
};

void BM_RunSelectionDirect(benchmark::State& state) {
    SSimilarRun run;
    if (!run.open) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    for (auto _ : state) {
        CTQResultSet result;
        bool aborted = false;
        if (run.engine.RunSelection(run.originals, run.selector, result, aborted) != TQErr::Ok)
            state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuickMatchFiles);
}
BENCHMARK(BM_RunSelectionDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The same matcher over the same signatures on one thread: the argument is the number of
// workers (1, and every core for comparison).
void BM_SelectionEngineWorkers(benchmark::State& state) {
    SSimilarRun run;
    if (!run.open) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    CTQEngine& core = run.engine;
    for (auto _ : state) {
        CTQSelEngine selection(&core);
        selection.SetWorkers(uint32_t(state.range(0)));
        selection.InitSelection(run.selector, run.originals);
        CTQResultSet result;
        if (selection.Run(result) != TQErr::Ok)
            state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuickMatchFiles);
}
BENCHMARK(BM_SelectionEngineWorkers)
    ->Arg(1)
    ->Arg(int64_t(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3);

} // namespace
