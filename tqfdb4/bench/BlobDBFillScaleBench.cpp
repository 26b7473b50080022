// Filling a blob file database at catalog scale: 10,000 to 5,000,000 new records of
// 200 bytes (stored plain, no reserve) in OID order. Besides the mean time per Set it
// reports, as counters:
//   t01 ... t10  microseconds per Set in each tenth of the fill
//   growth       t10 / t01: how much dearer a Set becomes as the file fills
//   heapB/rec    peak heap held by the database during the fill, per record, counted
//                by the operator new of this program (transient buffers included)
//   fileB/rec    file length at the end, per record
// Run one size with e.g. --benchmark_filter='FillScale/1000000/'.
// System calls per Set are counted outside the program, e.g.
//   strace -c -f tqfdb4_bench --benchmark_filter='FillScale/10000/'
// and divided by the 10,000 Sets (the journal of the few page appends and growths
// counts in that figure too).
#include "qdlblobdb.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>

namespace {

std::atomic<int64_t> g_heapNow{0};
std::atomic<int64_t> g_heapPeak{0};

void* Counted(void* p) {
    if (!p)
        throw std::bad_alloc();
    const int64_t now =
        g_heapNow.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed) +
        int64_t(malloc_usable_size(p));
    int64_t peak = g_heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void Uncounted(void* p) {
    if (!p)
        return;
    g_heapNow.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

// Every allocation of the program and of the libraries it loads passes here, so the
// heap that the database holds can be followed through the fill.
void* operator new(std::size_t n) {
    return Counted(std::malloc(std::max<std::size_t>(n, 1)));
}
void* operator new[](std::size_t n) {
    return Counted(std::malloc(std::max<std::size_t>(n, 1)));
}
void operator delete(void* p) noexcept {
    Uncounted(p);
}
void operator delete[](void* p) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Uncounted(p);
}

namespace {

constexpr uint32_t kRecordSize = 200;
constexpr uint16_t kSelector = 1;
constexpr int kTenths = 10;

void FillRecord(std::vector<uint8_t>& record, uint32_t oid) {
    for (uint32_t i = 0; i < kRecordSize; ++i)
        record[i] = uint8_t(oid * 31 + i * 7);
}

void BM_BlobDBFillScale(benchmark::State& state) {
    const auto records = uint32_t(state.range(0));
    std::vector<uint8_t> record(kRecordSize);
    double tenths[kTenths] = {};
    int64_t heapPerRecord = 0;
    int64_t fileLength = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QTemporaryDir dir;
        CQDLBlobDB db;
        const int64_t heapBefore = g_heapNow.load();
        g_heapPeak.store(heapBefore);
        db.Create(dir.filePath(QStringLiteral("scale.fdb")), 0);
        state.ResumeTiming();
        uint32_t oid = 1;
        for (int tenth = 0; tenth < kTenths; ++tenth) {
            const uint32_t end = uint32_t(uint64_t(records) * (tenth + 1) / kTenths);
            const auto start = std::chrono::steady_clock::now();
            for (; oid <= end; ++oid) {
                FillRecord(record, oid);
                if (db.Set({kSelector, oid}, record.data(), kRecordSize, 0) != 10001) {
                    state.SkipWithError("Set failed");
                    return;
                }
            }
            const std::chrono::duration<double, std::micro> spent =
                std::chrono::steady_clock::now() - start;
            tenths[tenth] = spent.count() / double(records / kTenths);
        }
        state.PauseTiming();
        heapPerRecord = (g_heapPeak.load() - heapBefore) / records;
        fileLength = db.GetFileSize();
        db.Close();
        state.ResumeTiming();
    }
    char name[16];
    for (int tenth = 0; tenth < kTenths; ++tenth) {
        std::snprintf(name, sizeof name, "t%02d", tenth + 1);
        state.counters[name] = tenths[tenth];
    }
    state.counters["growth"] = tenths[kTenths - 1] / tenths[0];
    state.counters["heapB/rec"] = double(heapPerRecord);
    state.counters["fileB/rec"] = double(fileLength) / records;
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
}

} // namespace

BENCHMARK(BM_BlobDBFillScale)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(5000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
