/*
 * Times parsing a coordinate in degrees, minutes and seconds, and computing the distance between
 * two points.
 */
#include "TQGPS.h"

#include <benchmark/benchmark.h>

static void BM_ParseCoordinate(benchmark::State& state) {
    const QString text = QStringLiteral("50°30'15.25''N");
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CTQGPS::ParseStrCoordinate(text, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseCoordinate);

static void BM_Distance(benchmark::State& state) {
    double latitude = 48.1;
    for (auto _ : state) {
        // The latitude moves a little each round, so the compiler cannot compute the distance once
        // and reuse it.
        latitude += 1e-9;
        benchmark::DoNotOptimize(
            CTQGPS::GetDistance(latitude, 11.5, 52.5, 13.4, CTQGPS::UnitKilometres));
    }
}
BENCHMARK(BM_Distance);
