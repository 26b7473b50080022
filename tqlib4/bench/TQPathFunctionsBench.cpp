#include "TQPathFunctions.h"
#include "TQVolumeFunctions.h"

#include <benchmark/benchmark.h>

// Splitting the paths of a large catalog: each split finds the mount point of the
// path's folder in the (cached) mount table.
static void BM_SplitPathEx(benchmark::State& state) {
    const QString path = u"/home/user/Pictures/2023/Holiday in the mountains/IMG_4711.JPG"_qs;
    QString drive, folder, name, extension;
    for (auto _ : state) {
        SplitPathEx(path, &drive, &folder, &name, &extension);
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_SplitPathEx);

static void BM_GetFullPath(benchmark::State& state) {
    const QString path = u"/home/user/Pictures/./2023/../2023/IMG_4711.JPG"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFullPath(path));
}
BENCHMARK(BM_GetFullPath);

static void BM_MountPointOf(benchmark::State& state) {
    const QString path = u"/home/user/Pictures/2023/IMG_4711.JPG"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(MountPointOf(path));
}
BENCHMARK(BM_MountPointOf);
