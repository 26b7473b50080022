// Adding files through the catalog against raw blob writes of the same rows, updating them
// through the catalog against raw writes of the file records, and the name and CRC lookups
// over 1,000,000 files against plain hash-map look-ups of the keys.

#include "BigCatalog.h"
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQURI.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Adds folders of perFolder files each in one transaction; the file records added are
// appended to files when it is given.
void AddFolders(SFreshEngine& fresh, uint32_t folders, uint32_t perFolder, std::vector<CTQCatFile>* files) {
    CTQCatalog& catalog = fresh.engine.Catalog();
    // The lock and the transaction end before the engine does.
    auto lock = fresh.engine.LockGuard();
    CSQLiteTransaction transaction(fresh.engine.DB(), true);
    transaction.BeginTrans();
    for (uint32_t f = 0; f < folders; ++f) {
        CTQFolder folder(CTQURI(QStringLiteral("/photos/%1").arg(f), true), catalog.GenerateFolderOID(), 0);
        catalog.AddFolder(folder);
        for (uint32_t i = 0; i < perFolder; ++i) {
            const CTQCatFile file(catalog.GenerateFileOID(), BenchFileName(i), folder.Oid());
            catalog.AddFile(folder.Oid(), file);
            if (files)
                files->push_back(file);
        }
    }
    transaction.Commit();
}

// folders × files per folder, all in one enclosing transaction.
void CatalogAddFile(benchmark::State& state) {
    const uint32_t folders = uint32_t(state.range(0));
    const uint32_t perFolder = uint32_t(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SFreshEngine>();
        state.ResumeTiming();
        AddFolders(*fresh, folders, perFolder, nullptr);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * folders * perFolder);
}
BENCHMARK(CatalogAddFile)->Args({1, 10'000})->Args({100, 1'000})->Unit(benchmark::kMillisecond);

// Files per commit of a folder scan.
constexpr uint32_t ScanFilesPerCommit = 50;

// One folder of count files added as a folder scan adds them, committing every 50 files:
// with the folder's record stored for each file (range(1) 0, how every addition outside a
// scan stores it) or once per commit (1, the scan's own).
void CatalogScanAddLoop(benchmark::State& state) {
    const uint32_t count = uint32_t(state.range(0));
    const bool deferred = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SFreshEngine>();
        CTQCatalog& catalog = fresh->engine.Catalog();
        state.ResumeTiming();
        CSQLiteTransaction transaction(fresh->engine.DB(), false);
        transaction.BeginTrans();
        std::optional<CTQCatalog::CDeferredFolders> deferral;
        if (deferred)
            deferral.emplace(catalog, transaction);
        CTQFolder folder(CTQURI(QStringLiteral("/photos/one"), true), catalog.GenerateFolderOID(), 0);
        catalog.AddFolder(folder);
        for (uint32_t i = 0; i < count; ++i) {
            catalog.AddFile(folder.Oid(), CTQCatFile(catalog.GenerateFileOID(), BenchFileName(i), folder.Oid()));
            if ((i + 1) % ScanFilesPerCommit == 0 || i + 1 == count) {
                catalog.StoreDeferredFolders();
                transaction.Commit();
                transaction.BeginTrans();
            }
        }
        transaction.Commit();
        state.PauseTiming();
        if (catalog.GetFolder(folder.Oid())->Files().size() != count)
            return state.SkipWithError("files missing");
        deferral.reset();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(CatalogScanAddLoop)
    ->ArgsProduct({{10'000, 30'000, 100'000}, {1}})
    ->ArgsProduct({{10'000, 30'000, 100'000}, {0}})
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// 100 folders of 1,000 files, made before the timing, whose file records are then written
// again in one transaction: through the catalog (range(0) 1), where each update stamps the
// file's folder, or straight into the file table (0).
void UpdateFiles(benchmark::State& state) {
    constexpr uint32_t Folders = 100;
    constexpr uint32_t PerFolder = 1000;
    const bool throughCatalog = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SFreshEngine>();
        CTQCatalog& catalog = fresh->engine.Catalog();
        std::vector<CTQCatFile> files;
        AddFolders(*fresh, Folders, PerFolder, &files);
        CTQBlobStore& store = catalog.Store(CTQCatalog::StoreFiles);
        state.ResumeTiming();
        {
            auto lock = fresh->engine.LockGuard();
            CSQLiteTransaction transaction(fresh->engine.DB(), true);
            transaction.BeginTrans();
            for (CTQCatFile& file : files) {
                file.Properties().CRC += 1;
                if (throughCatalog) {
                    catalog.UpdateFile(file);
                } else {
                    CTQMemFile record(false, 4096, 4096);
                    record << file;
                    store.Set(file.Oid(), record, true);
                }
            }
            transaction.Commit();
        }
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Folders * PerFolder);
}
BENCHMARK(UpdateFiles)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same rows written straight into the tables: each file record and its folder's
// record rewritten with the grown list.
void RawBlobSet(benchmark::State& state) {
    const uint32_t folders = uint32_t(state.range(0));
    const uint32_t perFolder = uint32_t(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SFreshEngine>();
        CTQSQLite* db = fresh->engine.DB();
        CTQBlobStore& files = fresh->engine.Catalog().Store(CTQCatalog::StoreFiles);
        CTQBlobStore& folderStore = fresh->engine.Catalog().Store(CTQCatalog::StoreFolders);
        state.ResumeTiming();
        CSQLiteTransaction transaction(db, true);
        transaction.BeginTrans();
        uint32_t oid = 0;
        for (uint32_t f = 1; f <= folders; ++f) {
            CTQFolder folder(CTQURI(QStringLiteral("/photos/%1").arg(f), true), f, 0);
            for (uint32_t i = 0; i < perFolder; ++i) {
                CTQMemFile file(false, 4096, 4096);
                file << CTQCatFile(++oid, BenchFileName(i), f);
                files.Set(oid, file, true);
                folder.AddFile(oid);
                CTQMemFile record(false, 131072, 4096);
                record << folder;
                folderStore.Set(f, record, true);
            }
        }
        transaction.Commit();
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * folders * perFolder);
}
BENCHMARK(RawBlobSet)->Args({1, 10'000})->Args({100, 1'000})->Unit(benchmark::kMillisecond);

constexpr uint32_t kFolders = 1000;
constexpr uint32_t kPerFolder = 1000;

// A catalog of 1,000,000 files in 1,000 folders, written straight into the tables and
// loaded by Open.
struct SBigCatalog {
    QTemporaryDir dir;
    CTQEngine engine;
    size_t indexBytes = 0;
    SBigCatalog() {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath("big.tqd4");
        engine.Create(info);
        StoreBigCatalog(engine, kFolders, kPerFolder);
        engine.Close();
        engine.Open(info, nullptr, 0);
        indexBytes = engine.Catalog().IndexMemoryBytes();
    }
};

SBigCatalog& Big() {
    static SBigCatalog big;
    return big;
}

void CatalogLookupName(benchmark::State& state) {
    CTQCatalog& catalog = Big().engine.Catalog();
    uint32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(catalog.LookupFile(BenchFileName(i % kPerFolder), i % kFolders + 1));
        i += 7919;
    }
    state.counters["index bytes/file"] = double(Big().indexBytes) / (kFolders * kPerFolder);
}
BENCHMARK(CatalogLookupName);

void CatalogLookupCrc(benchmark::State& state) {
    CTQCatalog& catalog = Big().engine.Catalog();
    std::vector<uint32_t> oids;
    uint32_t i = 1;
    for (auto _ : state) {
        catalog.LookupFile(i * 2654435761u, QString(), QString(), oids);
        benchmark::DoNotOptimize(oids.data());
        i = i % 999'983 + 1;
    }
}
BENCHMARK(CatalogLookupCrc);

void CatalogFilesForCrc(benchmark::State& state) {
    CTQCatalog& catalog = Big().engine.Catalog();
    CBitVector set;
    uint32_t i = 1;
    for (auto _ : state) {
        catalog.GetFilesForCRC(i * 2654435761u, 0, set);
        i = i % 999'983 + 1;
    }
}
BENCHMARK(CatalogFilesForCrc);

// The same keys in plain hash maps.
void HashMapLookupName(benchmark::State& state) {
    static const auto map = [] {
        std::unordered_map<QString, uint32_t> m;
        uint32_t oid = 0;
        for (uint32_t f = 1; f <= kFolders; ++f)
            for (uint32_t i = 0; i < kPerFolder; ++i)
                m.emplace(QString::number(f) + u'/' + BenchFileName(i), ++oid);
        return m;
    }();
    uint32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(QString::number(i % kFolders + 1) + u'/' + BenchFileName(i % kPerFolder)));
        i += 7919;
    }
}
BENCHMARK(HashMapLookupName);

void HashMapLookupCrc(benchmark::State& state) {
    static const auto map = [] {
        std::unordered_map<uint32_t, uint32_t> m;
        for (uint32_t oid = 1; oid <= kFolders * kPerFolder; ++oid)
            m.emplace(oid * 2654435761u, oid);
        return m;
    }();
    uint32_t i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(i * 2654435761u));
        i = i % 999'983 + 1;
    }
}
BENCHMARK(HashMapLookupCrc);

} // namespace
