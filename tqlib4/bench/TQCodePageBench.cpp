/*
 * Times converting one file name from UTF-16 to code page 1252, and decoding it from code pages
 * 1252 and 1250. The decoding benchmarks encode their input once before the loop, so only the
 * decoding is timed.
 */
#include "TQCodePage.h"

#include <benchmark/benchmark.h>

namespace {

// A file name of typical length with a few characters above ASCII.
const QString kName = u"Urlaub_S\u00FCdtirol_2021_\u20AC_IMG_4711 (Kopie).jpg"_qs;

void BM_Utf16ToAnsi1252(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TQCodePage::FromUtf16(1252, kName));
    }
}
BENCHMARK(BM_Utf16ToAnsi1252);

void BM_AnsiToUtf16_1252(benchmark::State& state) {
    const QByteArray bytes = TQCodePage::FromUtf16(1252, kName);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TQCodePage::ToUtf16(1252, bytes.constData(), bytes.size()));
    }
}
BENCHMARK(BM_AnsiToUtf16_1252);

void BM_AnsiToUtf16Iconv1250(benchmark::State& state) {
    // The u-umlaut and the euro sign have single-byte codes in 1250 too, so the same name serves
    // for both pages.
    const QByteArray bytes = TQCodePage::FromUtf16(1250, kName);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TQCodePage::ToUtf16(1250, bytes.constData(), bytes.size()));
    }
}
BENCHMARK(BM_AnsiToUtf16Iconv1250);

} // namespace
