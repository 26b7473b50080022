// The image object against plain Qt: copying a 24 MP image, and reading the sizes of
// 1,000 JPEG files whose bytes are in the page cache.
#include "KSPIP.h"

#include "ImgFixtures.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 1000;

// Each channel mixes a slow ramp with fine detail, so neighbouring pixels differ. The largest
// product, 5999 x 3999, is about 24 million and fits an int.
QImage Picture24MP() {
    QImage pixels(6000, 4000, QImage::Format_RGB888);
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* row = pixels.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // At the right edge 5999 / 24 = 249 plus up to 15 can reach 264, which the cast wraps
            // to 8; the picture only has to vary, so the wrap does not matter.
            row[x * 3] = uchar(x / 24 + ((x * y) & 15));
            row[x * 3 + 1] = uchar(y / 16 + ((x ^ y) & 7));
            row[x * 3 + 2] = uchar((x + y) / 40);
        }
    }
    return pixels;
}

// 1,000 camera-like JPEG files: 1600 x 1200 with an EXIF block, read once so the cache
// holds them.
const QStringList& JpegFiles() {
    // Declared before the list because the lambda below writes into it; being static, the folder
    // stays until the process ends.
    static QTemporaryDir folder;
    static const QStringList files = [] {
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(6, fixtures::MakeJpeg(fixtures::Pattern(160, 120)));
        const QByteArray bytes = fixtures::MakeJpeg(fixtures::Pattern(1600, 1200), options);
        QStringList paths;
        for (int i = 0; i < kFiles; ++i) {
            const QString path = folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            paths.append(path);
        }
        for (const QString& path : paths) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        }
        return paths;
    }();
    return files;
}

void BM_CopyKSPIP24MP(benchmark::State& state) {
    KSPIP source;
    // Loaded outside the loop, so a round times only the copy constructor and destructor:
    // duplicating the session, refreshing the description and sending the session defaults again.
    source.Load(Picture24MP());
    for (auto _ : state) {
        KSPIP copy(source);
        benchmark::DoNotOptimize(copy.Width());
    }
}
BENCHMARK(BM_CopyKSPIP24MP)->Unit(benchmark::kMicrosecond);

void BM_CopyQImage24MP(benchmark::State& state) {
    const QImage source = Picture24MP();
    for (auto _ : state) {
        // Qt shares the pixels between the two objects, so this only raises a reference count.
        QImage copy(source);
        benchmark::DoNotOptimize(copy.width());
    }
}
BENCHMARK(BM_CopyQImage24MP)->Unit(benchmark::kMicrosecond);

// A copy that owns its pixels at once, for scale.
void BM_DeepCopyQImage24MP(benchmark::State& state) {
    const QImage source = Picture24MP();
    for (auto _ : state) {
        QImage copy = source.copy();
        benchmark::DoNotOptimize(copy.bits());
    }
}
BENCHMARK(BM_DeepCopyQImage24MP)->Unit(benchmark::kMillisecond);

void BM_GetImageDimensions1000Jpeg(benchmark::State& state) {
    // Fetched before the loop, which keeps writing the files out of the timing.
    const QStringList& files = JpegFiles();
    KSPIP pip;
    for (auto _ : state)
        for (const QString& path : files) {
            // Zeroed for each file, so that the width of the file before cannot pass the check.
            uint32_t width = 0, height = 0;
            if (!pip.GetImageDimensions(path, width, height) || width != 1600)
                state.SkipWithError("no dimensions");
        }
}
BENCHMARK(BM_GetImageDimensions1000Jpeg)->Unit(benchmark::kMillisecond);

void BM_QImageReaderSize1000Jpeg(benchmark::State& state) {
    const QStringList& files = JpegFiles();
    for (auto _ : state)
        for (const QString& path : files) {
            // The size comes from the file's header without decoding the pixels; making the reader
            // is part of the measured time.
            QImageReader reader(path);
            if (reader.size().width() != 1600)
                state.SkipWithError("no size");
        }
}
BENCHMARK(BM_QImageReaderSize1000Jpeg)->Unit(benchmark::kMillisecond);

} // namespace
