// The blob store against the same work done with raw SQLite prepared statements on a
// connection with the same settings: 100,000 writes of 200-byte records inside one
// transaction, and 100,000 reads of random records.
#include "KSBlob.h"
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

// Times writing and reading 100,000 records through CTQBlobStore, and the same work through plain
// SQLite statements. Record contents follow from the oid and the read order from a fixed seed, so
// both sides handle the same data. The write benchmarks make a new database in each iteration. The
// read benchmarks fill one CStoreFile before their timed loop; the raw one then closes it and
// opens the same file over its own connection.
constexpr int Records = 100000;
constexpr int RecordSize = 200;

// Byte i is the low eight bits of oid * 31 + i: oid 1 starts 31, 32, 33, and oid 9 starts at 279 &
// 255 = 23. Oids 256 apart get equal bytes.
std::vector<unsigned char> Record(int oid) {
    std::vector<unsigned char> bytes(RecordSize);
    for (int i = 0; i < RecordSize; ++i) {
        bytes[i] = static_cast<unsigned char>((oid * 31 + i) & 0xFF);
    }
    return bytes;
}

// The constant seed gives the same sequence on each call, so both read benchmarks ask for the same
// rows in the same order. Draws run from 1 to Records inclusive and may repeat; each one names a
// row that Fill writes.
std::vector<uint32_t> RandomOids() {
    std::mt19937 random(42);
    std::uniform_int_distribution<uint32_t> pick(1, Records);
    std::vector<uint32_t> oids(Records);
    for (auto& oid : oids) {
        oid = pick(random);
    }
    return oids;
}

// Member order matters: m_dir is built before the connection that opens a file in it, and is
// destroyed last, after the destructor body has closed the store and the connection.
class CStoreFile {
public:
    CStoreFile() {
        m_db.Create(m_dir.filePath(u"bench.tqd"_qs), CTQSQLite::SyncFull);
        m_store.Attach(u"tblobs"_qs, true, &m_db);
    }
    ~CStoreFile() {
        // The store goes before the connection it is attached to. BM_RawGet has already closed
        // both by hand, so there these are second calls.
        m_store.Close();
        m_db.Close();
    }
    void Fill() {
        // No Commit is called here, unlike in BM_BlobStoreSet, which passes false. The guard's
        // scope ends with the function, and BM_RawGet needs the rows to be in the file by then.
        CSQLiteTransaction guard(&m_db, true);
        guard.BeginTrans();
        for (int oid = 1; oid <= Records; ++oid) {
            const auto bytes = Record(oid);
            m_store.Set(oid, bytes.data(), RecordSize, false);
        }
    }
    QString Path() const { return m_dir.filePath(u"bench.tqd"_qs); }

    QTemporaryDir m_dir;
    CTQSQLite m_db;
    CTQBlobStore m_store;
};

// A raw connection with the pragmas of the connection object.
sqlite3* OpenRaw(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Must run before any table is created: encoding and page_size do not alter a database that
    // already has content, such as the filled file BM_RawGet opens. cache_size and synchronous
    // apply to this connection either way.
    sqlite3_exec(db,
                 "PRAGMA encoding='UTF-16le'; PRAGMA auto_vacuum=1; PRAGMA page_size=4096; "
                 "PRAGMA cache_size=10000; PRAGMA synchronous=FULL",
                 nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

double RawNow() {
    // Days with a fraction: time 0 gives 25569.0, and 129,600 seconds gives 1.5 + 25569 = 25570.5.
    // The clock has whole seconds, so many rows share one value.
    return static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
}

void BM_BlobStoreSet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CStoreFile file;
        // Built while the clock is stopped, so the timed loop does not include making the data.
        // The record of an oid is at index oid - 1.
        std::vector<std::vector<unsigned char>> records;
        for (int oid = 1; oid <= Records; ++oid) {
            records.push_back(Record(oid));
        }
        state.ResumeTiming();
        CSQLiteTransaction guard(&file.m_db, false);
        guard.BeginTrans();
        for (int oid = 1; oid <= Records; ++oid) {
            file.m_store.Set(oid, records[oid - 1].data(), RecordSize, false);
        }
        // Committed by hand inside the timed part, as the raw version's COMMIT is.
        guard.Commit();
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_RawSet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = OpenRaw(dir.filePath(u"raw.tqd"_qs));
        sqlite3_exec(db,
                     "CREATE TABLE tblobs (oid INTEGER PRIMARY KEY, flags INTEGER, ts REAL, "
                     "bdata BLOB)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare16_v2(
            db, u"INSERT OR REPLACE INTO tblobs (oid,bdata,flags,ts) VALUES(?1,?2,?3,?4)", -1,
            &stmt, nullptr);
        std::vector<std::vector<unsigned char>> records;
        for (int oid = 1; oid <= Records; ++oid) {
            records.push_back(Record(oid));
        }
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);
        for (int oid = 1; oid <= Records; ++oid) {
            // SQLite refuses new bindings on a statement that was stepped and not reset. On the
            // first pass the reset has no effect.
            sqlite3_reset(stmt);
            sqlite3_bind_int64(stmt, 1, oid);
            // SQLITE_TRANSIENT makes SQLite copy the 200 bytes at each bind, and that copy is part
            // of the measured time.
            sqlite3_bind_blob(stmt, 2, records[oid - 1].data(), RecordSize, SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 3, 0);
            sqlite3_bind_double(stmt, 4, RawNow());
            sqlite3_step(stmt);
        }
        sqlite3_reset(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // The statement goes first: sqlite3_close fails with SQLITE_BUSY while one is still open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_BlobStoreGet(benchmark::State& state) {
    CStoreFile file;
    file.Fill();
    const auto oids = RandomOids();
    KSBlob blob;
    for (auto _ : state) {
        for (const uint32_t oid : oids) {
            file.m_store.Get(oid, blob);
            benchmark::DoNotOptimize(blob.Buffer());
        }
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_RawGet(benchmark::State& state) {
    CStoreFile file;
    file.Fill();
    file.m_store.Close();
    file.m_db.Close();
    sqlite3* db = OpenRaw(file.Path());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare16_v2(db, u"SELECT oid,bdata,flags,ts FROM tblobs WHERE oid=?1", -1, &stmt,
                         nullptr);
    const auto oids = RandomOids();
    KSBlob blob;
    for (auto _ : state) {
        for (const uint32_t oid : oids) {
            sqlite3_reset(stmt);
            sqlite3_bind_int64(stmt, 1, oid);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                // The pointer is valid only until the statement is stepped, reset or finalized, so
                // the blob is created before the reset below.
                const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 1));
                blob.Create(static_cast<uint32_t>(sqlite3_column_bytes(stmt, 1)), data);
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 2));
            }
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(blob.Buffer());
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Records);
}

} // namespace

// The count is fixed because each write iteration builds a whole database; otherwise the library
// would choose it from the running time.
BENCHMARK(BM_BlobStoreSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlobStoreGet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawGet)->Unit(benchmark::kMillisecond)->Iterations(3);
