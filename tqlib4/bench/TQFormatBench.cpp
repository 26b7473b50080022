#include "TQFormat.h"

#include <benchmark/benchmark.h>

namespace {

// A log line of the kind the storage layers write many of.
void BM_FormatLogLine(benchmark::State& state) {
    const QString file = u"/home/user/Pictures/catalog.tqp"_qs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TQFormat(u"  File Name.............: %s, %I64u bytes, %lu keys",
                                          file, uint64_t(123456789012), uint32_t(4711)));
    }
}
BENCHMARK(BM_FormatLogLine);

void BM_FormatDouble(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TQFormat(u"%.2f", 3.14159));
    }
}
BENCHMARK(BM_FormatDouble);

} // namespace
