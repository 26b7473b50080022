#include "qdlblobdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

// Set and Remove as a burst of single operations, each complete in the file when it
// returns: new keys, then replacements of the same keys, then removals.

namespace {

constexpr uint32_t kOps = 20000;

std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> b(n);
    for (auto& x : b)
        x = uint8_t(gen() % 16);
    return b;
}

void SetBurst(benchmark::State& state, size_t size, bool replace) {
    const auto data = Bytes(size, 1);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CQDLBlobDB db;
        db.Create(dir.filePath(QStringLiteral("bench.fdb")), CQDLBlobDB::kFlagCompressed);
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

void BM_SetNew200(benchmark::State& state) {
    SetBurst(state, 200, false);
}
void BM_SetReplace200(benchmark::State& state) {
    SetBurst(state, 200, true);
}
void BM_SetNew16K(benchmark::State& state) {
    SetBurst(state, 16384, false);
}
void BM_SetReplace16K(benchmark::State& state) {
    SetBurst(state, 16384, true);
}

void BM_Remove(benchmark::State& state) {
    const auto data = Bytes(200, 1);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CQDLBlobDB db;
        db.Create(dir.filePath(QStringLiteral("bench.fdb")), CQDLBlobDB::kFlagCompressed);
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

BENCHMARK(BM_SetNew200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SetReplace200)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SetNew16K)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SetReplace16K)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Remove)->Unit(benchmark::kMillisecond)->Iterations(2);
