// The first HasOid of a blob store loads every OID of its table: the time of that load
// and the heap it keeps per OID, at 10,000, 100,000 and 1,000,000 rows of 100 bytes.
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// Measures the first HasOid on a new store in time and heap, beside a bare scan of the same oids
// and lookups on a store that has already answered once. COidTable writes a database with oids 1
// to rows: a short-lived store is attached and closed first, then a raw statement fills tblobs.
// Table keeps one such database per size, shared by the benchmarks, so only the first request for
// a size builds it. BM_FirstHasOid needs a new store object in each iteration, as a used one would
// no longer show the first call.
class COidTable {
public:
    explicit COidTable(int rows) {
        m_db.Create(m_dir.filePath(u"oids.tqd"_qs), CTQSQLite::SyncOff);
        CTQBlobStore store;
        store.Attach(u"tblobs"_qs, true, &m_db);
        store.Close();
        CSQLiteTransaction guard(&m_db, true);
        guard.BeginTrans();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db.GetInstance(),
                           "INSERT INTO tblobs (oid,bdata,flags,ts) VALUES (?1,?2,0,0)", -1, &stmt,
                           nullptr);
        const std::vector<unsigned char> record(100, 0x5A);
        for (int oid = 1; oid <= rows; ++oid) {
            sqlite3_reset(stmt);
            sqlite3_bind_int(stmt, 1, oid);
            // SQLITE_STATIC lets SQLite use the bytes without copying them; this holds because
            // record stays unchanged until after the finalize.
            sqlite3_bind_blob(stmt, 2, record.data(), int(record.size()), SQLITE_STATIC);
            sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
    }
    ~COidTable() { m_db.Close(); }

    QTemporaryDir m_dir;
    CTQSQLite m_db;
};

COidTable& Table(int rows) {
    static std::map<int, std::unique_ptr<COidTable>> tables;
    // Indexing adds an empty pointer for a size not seen before, which the test below then fills.
    auto& table = tables[rows];
    if (!table) {
        table = std::make_unique<COidTable>(rows);
    }
    return *table;
}

void BM_FirstHasOid(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    CTQSQLite& db = Table(rows).m_db;
    size_t held = 0;
    bool found = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<CTQBlobStore>();
        store->Attach(u"tblobs"_qs, false, &db);
        // Taken after Attach, so the difference covers only what HasOid leaves allocated.
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        // The middle oid is a stored one: 5,000 of 10,000 rows.
        found = store->HasOid(static_cast<uint32_t>(rows / 2));
        state.PauseTiming();
        held = mallinfo2().uordblks - before;
        store.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_oid"] = double(held) / rows;
    state.counters["found"] = found;
}

// The floor: the same OIDs stepped out of SQLite on a raw statement, kept nowhere.
void BM_RawOidScan(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    sqlite3* db = Table(rows).m_db.GetInstance();
    uint64_t sum = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT oid FROM tblobs", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The sum gives the scan a result to hand to DoNotOptimize after the loop.
            sum += uint64_t(sqlite3_column_int64(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(sum);
}

void BM_HasOidPreloaded(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    CTQBlobStore store;
    store.Attach(u"tblobs"_qs, false, &Table(rows).m_db);
    // Makes the first, loading call before timing starts.
    store.HasOid(1);
    uint32_t oid = 0;
    for (auto _ : state) {
        // Unsigned overflow wraps, giving a repeatable scattered sequence without a random
        // generator. The first value is 1013904223, which for 10,000 rows asks for oid 4223.
        oid = oid * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(store.HasOid(oid % uint32_t(rows)));
    }
}

} // namespace

BENCHMARK(BM_FirstHasOid)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RawOidScan)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_HasOidPreloaded)->Arg(10000)->Arg(1000000);
