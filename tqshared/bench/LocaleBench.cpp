/*
 * Feeds the same integers and doubles to both formatters, so each CLocale run has a QLocale run to
 * set against it. Locale objects are made before the timed loops, which keeps the reading of the
 * locale data out of the figures. Times are reported in milliseconds.
 */
#include "Locale.h"

#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdint>

// Formats 1,000,000 numbers per iteration with CLocale and with QLocale::toString, to
// compare the cost of the Windows-style formatting with Qt's own.
namespace {

constexpr int Count = 1'000'000;

const QLocale& english() {
    static const QLocale locale(u"en_US"_qs);
    return locale;
}

// The unsigned product wraps, so the cast spreads the values over both signs: i = 1 gives
// -1640531535. That exercises the sign and the grouping alike.
void CLocaleIntegers(benchmark::State& state) {
    const CLocale locale(english());
    for (auto _ : state)
        for (int i = 0; i < Count; ++i)
            benchmark::DoNotOptimize(locale.FormatNumber(int32_t(i * 2654435761u)));
    state.SetItemsProcessed(state.iterations() * Count);
}

void QLocaleIntegers(benchmark::State& state) {
    const QLocale& locale = english();
    for (auto _ : state)
        for (int i = 0; i < Count; ++i)
            benchmark::DoNotOptimize(locale.toString(int32_t(i * 2654435761u)));
    state.SetItemsProcessed(state.iterations() * Count);
}

void CLocaleDoubles(benchmark::State& state) {
    const CLocale locale(english());
    for (auto _ : state)
        for (int i = 0; i < Count; ++i)
            benchmark::DoNotOptimize(locale.FormatNumber(i * 1.37));
    state.SetItemsProcessed(state.iterations() * Count);
}

// Two decimals match the NumDigits that CLocale takes from a QLocale, so both runs write equally
// long fractions.
void QLocaleDoubles(benchmark::State& state) {
    const QLocale& locale = english();
    for (auto _ : state)
        for (int i = 0; i < Count; ++i)
            benchmark::DoNotOptimize(locale.toString(i * 1.37, 'f', 2));
    state.SetItemsProcessed(state.iterations() * Count);
}

} // namespace

BENCHMARK(CLocaleIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(QLocaleIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(CLocaleDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(QLocaleDoubles)->Unit(benchmark::kMillisecond);
