// The blob file database against the SQL blob store doing the same work: 100,000
// records of 1,601 bytes of compressible data written (the store inside one enclosing
// transaction), and 100,000 reads of random records; both compress the records.
#include "SQLiteTransaction.h"
#include "TQBlobStore.h"
#include "qdlblobdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

// Both fills store the same 100,000 records under OIDs 1 to 100,000, so either database can be
// compared with the other record by record.
constexpr uint32_t kRecords = 100000;
constexpr uint32_t kRecordSize = 1601;
constexpr uint16_t kSelector = 1;

// Text-like records, different for every OID, that zlib shrinks to a fraction.
const std::vector<std::vector<uint8_t>>& Records() {
    // The records are built on the first call and kept for the whole run. The generator has a
    // fixed seed, so every run stores the same bytes.
    static const std::vector<std::vector<uint8_t>> records = [] {
        static const char* words[] = {"image ", "catalog ", "keyword ", "rating ", "camera ",
                                      "lens ",  "folder ",  "person ",  "place ",  "event "};
        std::mt19937 random(11);
        std::vector<std::vector<uint8_t>> all(kRecords);
        for (auto& record : all) {
            record.reserve(kRecordSize);
            while (record.size() < kRecordSize) {
                const char* word = words[random() % 10];
                // The inner size check cuts the last word short, so each record ends at exactly
                // 1,601 bytes. The fills pass kRecordSize for every record without asking its size
                // and would read past the end of a shorter one.
                for (const char* c = word; *c && record.size() < kRecordSize; ++c)
                    record.push_back(uint8_t(*c));
            }
        }
        return all;
    }();
    return records;
}

// The fixed seed gives both read benchmarks the same OIDs in the same order. Both bounds of the
// distribution are included, so each pick from 1 to 100,000 names a record the fill has written;
// an OID may come up more than once.
std::vector<uint32_t> RandomOids() {
    std::mt19937 random(42);
    std::uniform_int_distribution<uint32_t> pick(1, kRecords);
    std::vector<uint32_t> oids(kRecords);
    for (auto& oid : oids)
        oid = pick(random);
    return oids;
}

void FillBlobDB(CQDLBlobDB& db) {
    for (uint32_t oid = 1; oid <= kRecords; ++oid)
        db.Set({kSelector, oid}, Records()[oid - 1].data(), kRecordSize, 0);
}

// The folder is declared first and therefore destroyed last, after the destructor body has closed
// the store and then the database it is attached to.
struct CStore {
    CStore() {
        m_db.Create(m_dir.filePath(QStringLiteral("bench.tqd")), CTQSQLite::SyncFull);
        m_store.Attach(QStringLiteral("tblobs"), true, &m_db);
    }
    ~CStore() {
        m_store.Close();
        m_db.Close();
    }
    void Fill() {
        CSQLiteTransaction guard(&m_db, false);
        guard.BeginTrans();
        for (uint32_t oid = 1; oid <= kRecords; ++oid)
            m_store.Set(oid, Records()[oid - 1].data(), kRecordSize, true);
        guard.Commit();
    }
    QTemporaryDir m_dir;
    CTQSQLite m_db;
    CTQBlobStore m_store;
};

void BM_BlobDBSet(benchmark::State& state) {
    // Builds the shared records before the loop, so that the first timed fill does not pay for
    // making them.
    Records();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CQDLBlobDB db;
        db.Create(dir.filePath(QStringLiteral("bench.fdb")), CQDLBlobDB::kFlagCompressed);
        state.ResumeTiming();
        FillBlobDB(db);
        // The close is inside the timed part, so work left until then counts towards the fill.
        db.Close();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

void BM_BlobStoreSet(benchmark::State& state) {
    Records();
    for (auto _ : state) {
        state.PauseTiming();
        CStore store;
        state.ResumeTiming();
        // The store is closed by its destructor at the end of the loop body, with the clock
        // running, as the close of the blob file database is.
        store.Fill();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

void BM_BlobDBGet(benchmark::State& state) {
    QTemporaryDir dir;
    CQDLBlobDB db;
    db.Create(dir.filePath(QStringLiteral("bench.fdb")), CQDLBlobDB::kFlagCompressed);
    // Filled once before the loop, so only the reads are timed.
    FillBlobDB(db);
    const auto oids = RandomOids();
    // Get is given no buffer size here, so the buffer must hold the largest record; all of them
    // are 1,601 bytes.
    std::vector<uint8_t> buffer(kRecordSize);
    for (auto _ : state) {
        for (const uint32_t oid : oids) {
            db.Get({kSelector, oid}, buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

void BM_BlobStoreGet(benchmark::State& state) {
    CStore store;
    store.Fill();
    const auto oids = RandomOids();
    std::vector<uint8_t> buffer(kRecordSize);
    for (auto _ : state) {
        for (const uint32_t oid : oids) {
            store.m_store.Get(oid, buffer.data(), kRecordSize);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // Three iterations of 100,000 reads count as 300,000 items; the cast makes the product 64 bits
    // wide.
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

} // namespace

BENCHMARK(BM_BlobDBSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlobStoreSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlobDBGet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlobStoreGet)->Unit(benchmark::kMillisecond)->Iterations(3);
