#include "TQPathFunctions.h"
#include "TQVolumeFunctions.h"

#include <QDir>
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

static void BM_GetFolderOfPath(benchmark::State& state) {
    const QString path = u"/home/user/Pictures/2023/Holiday in the mountains/IMG_4711.JPG"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFolderOfPath(path));
}
BENCHMARK(BM_GetFolderOfPath);

// The drive type a folder record asks for each folder it is made for.
static void BM_GetDriveTypeOfPath(benchmark::State& state) {
    const QString path = u"/home/user/Pictures/2023/IMG_4711.JPG"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDriveTypeOfPath(path));
}
BENCHMARK(BM_GetDriveTypeOfPath);

// The free-space check made before each file a catalog adds or moves.
static void BM_GetFreeDiskSpaceOfAFolder(benchmark::State& state) {
    const QString folder = QDir::tempPath() + u"/"_qs;
    uint64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFreeDiskSpace(folder, bytes));
}
BENCHMARK(BM_GetFreeDiskSpaceOfAFolder);
