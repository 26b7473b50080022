// The benchmarks' main: Google Benchmark's own steps, then the end of the shared objects
// and of the application object while Qt's global objects still live.
#include "BenchApplication.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto ender = BenchObjectEnders().rbegin(); ender != BenchObjectEnders().rend(); ++ender)
        (*ender)();
    BenchApplicationObject().reset();
    return 0;
}
