// The cost of one Match: a hostile pattern, (a+)+$, against 65,536 units shaped so that
// every start position stays under the per-start limit (runs of `run` letters a, each
// closed by b), a long genuine match, and an everyday search of a file name. Reports
// the result code of the last call with the time.
#include "TQRegExp.h"

#include "../tests/HostileTexts.h"

#include <benchmark/benchmark.h>

namespace {

void MatchOnce(benchmark::State& state, const QString& pattern, const QString& text) {
    CTQRegExp re;
    re.SetPattern(pattern, nullptr);
    int rc = 0;
    for (auto _ : state) {
        rc = re.Match(text, nullptr);
        benchmark::DoNotOptimize(rc);
    }
    state.counters["rc"] = rc;
}

void BM_HostileRuns65536(benchmark::State& state) {
    MatchOnce(state, u"(a+)+$"_qs, HostileRuns(65536, static_cast<int>(state.range(0))));
}

void BM_LongGenuineMatch65536(benchmark::State& state) {
    QString text = u"x"_qs;
    for (int i = 0; i < 32767; ++i) {
        text += u"ab"_qs;
    }
    MatchOnce(state, u"x(?:a|b)*c"_qs, text + u"c"_qs);
}

void BM_FileNameSearch(benchmark::State& state) {
    MatchOnce(
        state, u"(red|green|blue) [a-z]+ (car|house)"_qs,
        u"the quick brown fox jumps over the lazy dog near the blue old house IMG_0001.JPG"_qs);
}

} // namespace

BENCHMARK(BM_HostileRuns65536)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(10)
    ->Arg(14)
    ->Arg(17)
    ->Arg(19)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongGenuineMatch65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileNameSearch);
