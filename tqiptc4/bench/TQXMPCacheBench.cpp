// The XMP of catalogued files through the database: loads of 1,000 files from a current
// cache against the store's own reads; a refresh that reads every file (load option 8)
// against the exiv2 tool printing the same packets plus the same store writes; ratings
// kept in the cache alone against the store's record and row writes.
#include "TQXMP.h"

#include "TQBenchFiles.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQThumb.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace benchfiles;

// A database with the bench's JPEGs catalogued in one folder, their XMP cached once.
struct SBenchCatalog {
    SBenchCatalog() {
        static int argc = 1;
        static char name[] = "tqiptc4_bench";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(QStringLiteral("bench.tqd4"));
        if (engine.Create(info, {}, QString()) != TQErr::Ok)
            return;
        const QString folderPath = QFileInfo(Files().front()).absolutePath();
        CTQFolder folder(CTQURI(folderPath, true), 0, 0);
        engine.FileSys().GetFolderMediaInfo(folder.URI(), folder.MediaID(), folder.MediaSerial());
        CTQEngine& core = engine;
        core.AddFolder(folder);
        for (const QString& path : Files()) {
            CTQCatFile file(0, QFileInfo(path).fileName(), folder.Oid());
            file.Properties().CRC = 1;
            file.Properties().Modified = 1200000000;
            CTQThumb thumb;
            const unsigned char pixels[] = {1, 2, 3, 4};
            thumb.Create(160, 120, 1, sizeof pixels, pixels);
            STQDBRec_3 shape{};
            core.AddFile(file, thumb, shape);
            oids.push_back(file.Oid());
        }
        CTQXMP xmp;
        xmp.SetEngine(&engine);
        for (uint32_t oid : oids)
            xmp.LoadFile(oid, nullptr, nullptr);
    }

    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> oids;
};

SBenchCatalog& Catalog() {
    static SBenchCatalog catalog;
    return catalog;
}

// Every cached record with its packet and its rows, as a load writes them.
struct SStoreWrites {
    explicit SStoreWrites(CTQXMPDB& storeIn) : store(storeIn) {
        for (uint32_t oid : Catalog().oids) {
            records.emplace_back(oid);
            store.Get(records.back(), true);
            rows.emplace_back();
            store.FTIGet(oid, rows.back());
        }
    }
    void Write() {
        CSQLiteTransaction transaction(store.DBInstance(), false);
        transaction.BeginTrans();
        for (size_t i = 0; i < records.size(); ++i) {
            store.Set(records[i], true);
            store.FTISetU(records[i].oid, rows[i]);
        }
        transaction.Commit();
    }

    CTQXMPDB& store;
    std::vector<SXMPRecord> records;
    std::vector<std::vector<SFTIRecord>> rows;
};

// Every catalogued file loaded with the load options, in one transaction as the
// document's refresh runs them.
void LoadAll(benchmark::State& state, uint32_t options) {
    SBenchCatalog& catalog = Catalog();
    CTQXMP xmp;
    xmp.SetEngine(&catalog.engine);
    xmp.LoadOptions = options;
    size_t loaded = 0;
    for (auto _ : state) {
        CSQLiteTransaction transaction(catalog.engine.DB(), false);
        transaction.BeginTrans();
        for (uint32_t oid : catalog.oids)
            loaded += xmp.LoadFile(oid, nullptr, nullptr) == CTQXMP::eOK;
        transaction.Commit();
    }
    benchmark::DoNotOptimize(loaded);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(catalog.oids.size()));
}

void BM_LoadFromCurrentCache(benchmark::State& state) {
    LoadAll(state, 0);
}
BENCHMARK(BM_LoadFromCurrentCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store's read of every record with its packet: the floor of a cached load.
void BM_StoreGet(benchmark::State& state) {
    SBenchCatalog& catalog = Catalog();
    size_t read = 0;
    for (auto _ : state)
        for (uint32_t oid : catalog.oids) {
            SXMPRecord record(oid);
            read += catalog.engine.XMPDB()->Get(record, true) == 0;
        }
    benchmark::DoNotOptimize(read);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(catalog.oids.size()));
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefreshReadingEveryFile(benchmark::State& state) {
    LoadAll(state, CTQXMP::eLoadReadFile);
}
BENCHMARK(BM_RefreshReadingEveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a refresh must at least do: read every packet (here the exiv2 tool in one run) and
// write each record with its packet and its rows.
void BM_Exiv2AndStoreWrites(benchmark::State& state) {
    SBenchCatalog& catalog = Catalog();
    SStoreWrites writes(*catalog.engine.XMPDB());
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunTool({"-pX"}, Files()));
        writes.Write();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(catalog.oids.size()));
}
BENCHMARK(BM_Exiv2AndStoreWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetRankInTheCache(benchmark::State& state) {
    SBenchCatalog& catalog = Catalog();
    CTQXMP xmp;
    xmp.SetEngine(&catalog.engine);
    xmp.WriteMode = CTQXMP::eWriteToCache;
    int rating = 0;
    size_t set = 0;
    for (auto _ : state) {
        CSQLiteTransaction transaction(catalog.engine.DB(), false);
        transaction.BeginTrans();
        for (uint32_t oid : catalog.oids)
            set += xmp.SetRank(oid, 1 + rating++ % 5) == CTQXMP::eOK;
        transaction.Commit();
    }
    benchmark::DoNotOptimize(set);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(catalog.oids.size()));
}
BENCHMARK(BM_SetRankInTheCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store's part of a rating: the record with its packet and the file's rows.
void BM_StoreSetAndRows(benchmark::State& state) {
    SBenchCatalog& catalog = Catalog();
    SStoreWrites writes(*catalog.engine.XMPDB());
    for (auto _ : state)
        writes.Write();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(catalog.oids.size()));
}
BENCHMARK(BM_StoreSetAndRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
