// A camera's file through the loader, as a folder scan takes it: the load for a 200-pixel
// box, the similarity bitmap and the stored thumbnail. The same file through the system's
// own tools (djpeg's 1/8 scaled decode, vipsthumbnail's 200-pixel thumbnail) gives the
// ratios to compare with; the tools run as processes, as a user would run them.
#include "ImgFixtures.h"
#include "TQBitmap.h"
#include "TQEngineRecords.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQThumb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sys/resource.h>

namespace {

// A 6000 x 4000 baseline JPEG without preview: gradients with fine noise, so the coder
// has a photograph's work to do.
const QString& CameraFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB888);
        std::mt19937 random(24);
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random() % 24);
                row[x * 3] = uchar((x / 24 + noise) & 0xFF);
                row[x * 3 + 1] = uchar((y / 16 + noise) & 0xFF);
                row[x * 3 + 2] = uchar(((x + y) / 40 + noise) & 0xFF);
            }
        }
        const QString file = dir.filePath(QStringLiteral("camera.jpg"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(fixtures::MakeJpeg(image));
        return file;
    }();
    return path;
}

void BM_LoadConvertThumbnail(benchmark::State& state) {
    const QString& path = CameraFile();
    CTQImgEngine engine;
    CTQImageLoader loader(&engine);
    STQThumbInfoNew settings;
    settings.MaxWidth = settings.MaxHeight = 200;
    for (auto _ : state) {
        uint32_t crc = 0;
        if (loader.LoadImageForProcessing(path, &crc, 200, false) != 10001) {
            state.SkipWithError("load failed");
            return;
        }
        CTQBitmap bitmap;
        CTQThumb thumb;
        if (loader.Convert(bitmap, 200) != 10001 || loader.Thumbnail(thumb, settings, {}) != 10001) {
            state.SkipWithError("convert or thumbnail failed");
            return;
        }
        benchmark::DoNotOptimize(thumb.DataSize());
    }
}
BENCHMARK(BM_LoadConvertThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU seconds of the finished child processes, for comparing on a loaded machine.
double ChildCpuSeconds() {
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void RunTool(benchmark::State& state, const QString& program, const QStringList& arguments) {
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("tool failed or is not installed");
            return;
        }
    }
    state.counters["tool_cpu_ms"] = benchmark::Counter(
        (ChildCpuSeconds() - before) * 1000 / double(state.iterations()));
}

void BM_DjpegScaleEighth(benchmark::State& state) {
    RunTool(state, QStringLiteral("djpeg"),
            {QStringLiteral("-scale"), QStringLiteral("1/8"), CameraFile()});
}
BENCHMARK(BM_DjpegScaleEighth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsThumbnail200(benchmark::State& state) {
    static QTemporaryDir out;
    RunTool(state, QStringLiteral("vipsthumbnail"),
            {CameraFile(), QStringLiteral("-s"), QStringLiteral("200"), QStringLiteral("-o"),
             out.filePath(QStringLiteral("%s_200.jpg"))});
}
BENCHMARK(BM_VipsThumbnail200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
