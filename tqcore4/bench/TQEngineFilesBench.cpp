// The engine's AddFile (thumbnail form) against raw blob writes of the same rows: the
// file record, the folder record rewritten with the grown list, the thumbnail and the
// similarity record.

#include "BigCatalog.h"
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"
#include "TQSQLite.h"
#include "TQThumb.h"
#include "TQURI.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The 6,000 bytes are built once and kept for the process, so a call costs only the making of the
// thumbnail. Both benchmarks call it once per file inside the timed part, which puts the same cost
// on each side.
CTQThumb SmallThumb() {
    static const std::vector<unsigned char> bytes(6000, 0x5A);
    CTQThumb thumb;
    thumb.Create(160, 120, 1, uint32_t(bytes.size()), bytes.data());
    return thumb;
}

// Each iteration fills a new database, since rows left by an earlier run would change the work
// measured. Making and destroying the engine stay outside the timing, while the commit is inside
// it.
void EngineAddFile(benchmark::State& state) {
    const uint32_t folders = uint32_t(state.range(0));
    const uint32_t perFolder = uint32_t(state.range(1));
    const STQDBRec_3 shape{};
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SFreshEngine>();
        CTQEngine& engine = fresh->engine;
        state.ResumeTiming();
        {
            // The lock and the transaction end before the engine does.
            auto lock = engine.LockGuard();
            CSQLiteTransaction transaction(engine.DB(), true);
            transaction.BeginTrans();
            for (uint32_t f = 0; f < folders; ++f) {
                // The folder starts with OID 0, and the files below take folder.Oid() as their
                // parent, so AddFolder has to come before them.
                CTQFolder folder(CTQURI(QStringLiteral("/photos/%1").arg(f), true), 0, 0);
                engine.AddFolder(folder);
                for (uint32_t i = 0; i < perFolder; ++i) {
                    CTQCatFile file(0, BenchFileName(i), folder.Oid());
                    CTQThumb thumb = SmallThumb();
                    if (engine.AddFile(file, thumb, shape) != 10001)
                        state.SkipWithError("AddFile failed");
                }
            }
            transaction.Commit();
        }
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * folders * perFolder);
}
BENCHMARK(EngineAddFile)->Args({1, 10'000})->Args({100, 1'000})->Unit(benchmark::kMillisecond);

// Writes four rows per file by hand: file record, folder record, thumbnail and similarity record.
void RawEngineRows(benchmark::State& state) {
    const uint32_t folders = uint32_t(state.range(0));
    const uint32_t perFolder = uint32_t(state.range(1));
    const STQDBRec_3 shape{};
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SFreshEngine>();
        CTQSQLite* db = fresh->engine.DB();
        CTQBlobStore& files = fresh->engine.Catalog().Store(CTQCatalog::StoreFiles);
        CTQBlobStore& folderStore = fresh->engine.Catalog().Store(CTQCatalog::StoreFolders);
        CTQBlobStore thumbs;
        thumbs.Attach(QStringLiteral("b4ttqt3"), false, db);
        CTQBlobStore shapes;
        shapes.Attach(QStringLiteral("b4ttqd2"), false, db);
        state.ResumeTiming();
        CSQLiteTransaction transaction(db, true);
        transaction.BeginTrans();
        // Runs on across folders, as file OIDs are unique in the whole catalog: with 100 folders
        // of 1,000 files, the second folder starts at 1001.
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
                // The whole list is written again for each file, so the cost per file grows with
                // the folder: about 5,000 entries on average in a folder of 10,000 files, about
                // 500 in one of 1,000.
                folderStore.Set(f, record, true);
                CTQThumb thumb = SmallThumb();
                // SmallThumb sets no OID, so it is filled in before the record is serialized.
                thumb.Oid() = oid;
                CTQMemFile thumbRecord(false, 8192, 4096);
                thumbRecord << thumb;
                thumbs.Set(oid, thumbRecord, true);
                shapes.Set(oid, &shape, sizeof shape, true);
            }
        }
        transaction.Commit();
        state.PauseTiming();
        // These two stores are attached to the engine's database, so they are closed before the
        // engine goes.
        thumbs.Close();
        shapes.Close();
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * folders * perFolder);
}
BENCHMARK(RawEngineRows)->Args({1, 10'000})->Args({100, 1'000})->Unit(benchmark::kMillisecond);

} // namespace
