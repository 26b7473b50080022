// The EXIF panel's work on a folder of camera JPEGs (every field loaded and formatted)
// against Exiv2's own tool printing every EXIF field of the same files in one run. Run
// by hand in a Release build; the files are written once under /tmp, or the first
// argument after the benchmark flags names a folder of JPEGs to use instead.
#include "TQEXIF.h"

#include "TQBenchFiles.h"

#include <benchmark/benchmark.h>

namespace {

using namespace benchfiles;

void BM_LoadFileAndFormatAll(benchmark::State& state) {
    const auto& paths = Files();
    CTQEXIF exif;
    QString text;
    for (auto _ : state) {
        for (const QString& path : paths) {
            exif.LoadFile(path);
            for (const CTQEXIF::SField& field : exif.Fields())
                benchmark::DoNotOptimize(exif.GetFormattedField(field.tag, text));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_LoadFileAndFormatAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// exiv2 -pa over every file in one process, its output thrown away.
void BM_Exiv2PrintAll(benchmark::State& state) {
    const auto& paths = Files();
    for (auto _ : state)
        benchmark::DoNotOptimize(RunTool({"-pa"}, paths));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_Exiv2PrintAll)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        benchfiles::BenchFolder() = QString::fromLocal8Bit(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
