#include "QDLLogfile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// One ordinary line with a source position: the cost every component pays per log call.
static void BM_LogAddLine(benchmark::State& state) {
    QTemporaryDir dir;
    CQDLLogfile log;
    log.MemoryTracking() = false;
    log.Open(dir.filePath(QStringLiteral("bench.log")), 9);
    const QString text = QStringLiteral("Reading record 123456 of the catalog index");
    for (auto _ : state)
        benchmark::DoNotOptimize(log.AddInformal(text, 1, 42, u"TQBench"));
}
BENCHMARK(BM_LogAddLine);

// A line above the log level: must cost next to nothing.
static void BM_LogFilteredLine(benchmark::State& state) {
    QTemporaryDir dir;
    CQDLLogfile log;
    log.Open(dir.filePath(QStringLiteral("bench.log")), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.AddFormat(u"value %d", 5, 0, {}, 17));
}
BENCHMARK(BM_LogFilteredLine);
