// The colour-space check runs before every image load: over a thousand camera JPEGs with
// the check on, against reading the first 64 KiB of each file, which a loader does anyway.
#include "DcfJpegFixtures.h"
#include "TQProfile.h"
#include "shell/DCFHelper.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Both benchmarks walk one shared list of identical JPEGs, written to a temporary folder on first
// use. Each pass covers the whole list and counts one item per file, so the two rates compare
// directly.
constexpr int Files = 1000;

struct SCameraFiles {
    SCameraFiles() {
        // The profile is pointed into the temporary folder first, so that the switch written next
        // lands there.
        CTQProfile::SetFile(folder.filePath(QStringLiteral("Tavora4.conf")));
        CTQProfile::WriteInt(QStringLiteral("ColorManagement"),
                             QStringLiteral("CheckDCF2ColorSpaceInfo"), 1);
        const QByteArray jpeg = dcffixtures::CameraJpeg(1600, 1200);
        for (int i = 0; i < Files; ++i) {
            paths.push_back(
                folder.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
            QFile file(paths.back());
            if (file.open(QIODevice::WriteOnly))
                file.write(jpeg);
        }
    }
    QTemporaryDir folder;
    std::vector<QString> paths;
};

SCameraFiles& CameraFiles() {
    // Built by whichever benchmark runs first, before its timed loop, and kept until the process
    // ends.
    static SCameraFiles files;
    return files;
}

void BM_CheckColorSpace(benchmark::State& state) {
    const SCameraFiles& files = CameraFiles();
    for (auto _ : state) {
        uint32_t flags = 0;
        for (const QString& path : files.paths) {
            // A new record for each file, so no flags carry over from the one before.
            CTQImgEngine::SLoadFileInfo info;
            CDCFHelper::CheckColorSpace(path, info);
            flags |= info.ColorSpaceFlags;
        }
        benchmark::DoNotOptimize(flags);
    }
    state.SetItemsProcessed(state.iterations() * Files);
}
// The time shown is for a pass over 1,000 files: 5 ms means 5 µs a file.
BENCHMARK(BM_CheckColorSpace)->Unit(benchmark::kMillisecond);

void BM_ReadFirst64KiB(benchmark::State& state) {
    const SCameraFiles& files = CameraFiles();
    // Allocated once outside the loop, so the timing holds only open, read and close.
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        ssize_t total = 0;
        for (const QString& path : files.paths) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            total += ::pread(fd, buffer.data(), buffer.size(), 0);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Files);
}
BENCHMARK(BM_ReadFirst64KiB)->Unit(benchmark::kMillisecond);

} // namespace
