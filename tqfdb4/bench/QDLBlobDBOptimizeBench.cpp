// Optimising a blob file database of 100,000 records of 200 to 1,000 bytes written in
// shuffled key order with a 50 % reserve, by index scan and by full table scan, and the
// self test of the result.
#include "TQFile.h"
#include "qdlblobdb.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kRecords = 100000;

// Every seed is fixed, so both benchmarks start from a file filled with the same records in the
// same order.
void Fill(const QString& path) {
    CQDLBlobDB db;
    db.Create(path, 1);
    std::vector<uint32_t> oids(kRecords);
    for (uint32_t i = 0; i < kRecords; ++i)
        oids[i] = i + 1;
    std::shuffle(oids.begin(), oids.end(), std::mt19937(3));
    std::mt19937 random(9);
    std::vector<uint8_t> data(1000);
    for (const uint32_t oid : oids) {
        // The remainder is 0 to 799, so sizes run from 200 to 999 bytes and fit the 1,000-byte
        // buffer.
        const uint32_t size = 200 + random() % 800;
        // The eight letters repeat from a start that depends on the OID, and about one byte in
        // four has its lowest bit flipped, such as 'b' to 'c', which breaks up the repetition.
        for (uint32_t i = 0; i < size; ++i)
            data[i] = uint8_t("abcdefgh"[(i + oid) % 8] ^ (random() % 4 == 0 ? 1 : 0));
        // Spreads the records over selectors 1 to 4: OID 4 goes to selector 1, OID 7 to selector
        // 4.
        db.Set({uint16_t(1 + oid % 4), oid}, data.data(), size, 50);
    }
}

void BM_Optimize(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    Fill(path);
    CQDLBlobDB db;
    db.Open(path, false);
    for (auto _ : state) {
        // Arg(0) passes false and Arg(1) true as the last argument, so the two registered runs
        // time the two kinds of scan.
        const uint32_t code =
            db.Optimize(dir.filePath(QStringLiteral("new.tmp")), nullptr, 0, state.range(0) != 0);
        if (code != 10001)
            state.SkipWithError("optimize failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}
BENCHMARK(BM_Optimize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelfTest(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    Fill(path);
    CQDLBlobDB db;
    db.Open(path, false);
    for (auto _ : state) {
        CTQFile report;
        report.Create(dir.filePath(QStringLiteral("report.txt")), false, 0);
        uint32_t errors = 0;
        // The return code alone is not enough: a test that ran to its end must also have counted
        // no errors.
        if (db.SelfTest(&report, errors, nullptr, 0) != 10001 || errors != 0)
            state.SkipWithError("self test failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}
BENCHMARK(BM_SelfTest)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
