#include "qdlblobdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

// Set and Remove as a burst of single operations, each complete in the file when it
// returns: new keys, then replacements of the same keys, then removals. Each runs with
// the default sync policy (a pair of syncs every 64 operations), and as "Plain" with the
// grouping limit out of reach, which times the path of one operation without its share
// of the syncs. System calls per operation are counted outside the program, e.g.
//   strace -c -f tqfdb4_bench --benchmark_filter='BM_SetNew200/Plain'
// and divided by the 40,000 Sets of its two iterations.

namespace {

constexpr uint32_t kOps = 20000;

std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> b(n);
    for (auto& x : b)
        x = uint8_t(gen() % 16);
    return b;
}

enum class ESync { Default, Plain };

void Prepare(CQDLBlobDB& db, const QTemporaryDir& dir, ESync sync) {
    db.Create(dir.filePath(QStringLiteral("bench.fdb")), CQDLBlobDB::kFlagCompressed);
    if (sync == ESync::Plain)
        db.SetSyncPolicy(UINT32_MAX, UINT32_MAX);
}

void SetBurst(benchmark::State& state, size_t size, bool replace, ESync sync) {
    const auto data = Bytes(size, 1);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CQDLBlobDB db;
        Prepare(db, dir, sync);
        if (replace) {
            for (uint32_t oid = 1; oid <= kOps; ++oid)
                db.Set({1, oid}, data.data(), uint32_t(size), 0);
        }
        state.ResumeTiming();
        for (uint32_t oid = 1; oid <= kOps; ++oid)
            db.Set({1, oid}, data.data(), uint32_t(size), 0);
        db.Close();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kOps);
}

void BM_SetNew200(benchmark::State& state, ESync sync) {
    SetBurst(state, 200, false, sync);
}
void BM_SetReplace200(benchmark::State& state, ESync sync) {
    SetBurst(state, 200, true, sync);
}
void BM_SetNew16K(benchmark::State& state, ESync sync) {
    SetBurst(state, 16384, false, sync);
}
void BM_SetReplace16K(benchmark::State& state, ESync sync) {
    SetBurst(state, 16384, true, sync);
}

void BM_Remove(benchmark::State& state, ESync sync) {
    const auto data = Bytes(200, 1);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CQDLBlobDB db;
        Prepare(db, dir, sync);
        for (uint32_t oid = 1; oid <= kOps; ++oid)
            db.Set({1, oid}, data.data(), 200, 0);
        state.ResumeTiming();
        for (uint32_t oid = 1; oid <= kOps; ++oid)
            db.Remove({1, oid});
        db.Close();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kOps);
}

} // namespace

#define WRITE_BENCHMARK(name)                                                               \
    BENCHMARK_CAPTURE(name, Default, ESync::Default)->Unit(benchmark::kMillisecond)->Iterations(2); \
    BENCHMARK_CAPTURE(name, Plain, ESync::Plain)->Unit(benchmark::kMillisecond)->Iterations(2)

WRITE_BENCHMARK(BM_SetNew200);
WRITE_BENCHMARK(BM_SetReplace200);
WRITE_BENCHMARK(BM_SetNew16K);
WRITE_BENCHMARK(BM_SetReplace16K);
WRITE_BENCHMARK(BM_Remove);
