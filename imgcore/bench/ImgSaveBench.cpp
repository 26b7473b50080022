// Saves of a 24 MP picture against the command-line JPEG encoder and Qt's PNG writer.
// Files go to /dev/shm when it exists, so the disk's speed does not enter the ratios.
#include "ImgBenchPhoto.h"
#include "ImgImage.h"
#include "ImgSaver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

QString Folder() { return QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

// The benchmarks' photo, its bytes taken in the imaging core's 24-bit order.
const CImgImage& Picture() {
    static const CImgImage image = [] {
        QImage pixels = BenchPhoto().copy();
        pixels.reinterpretAsFormat(QImage::Format_BGR888);
        return CImgImage(pixels);
    }();
    return image;
}

// The same picture as the binary PPM the command-line encoder reads.
QString PictureAsPpm() {
    static const QString path = [] {
        const QString p = Folder() + "/imgcore_bench_24mp.ppm";
        const QImage rgb = Picture().Pixels().convertToFormat(QImage::Format_RGB888);
        QFile file(p);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray("P6\n6000 4000\n255\n"));
            for (int y = 0; y < rgb.height(); ++y)
                file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        }
        return p;
    }();
    return path;
}

void Save(benchmark::State& state, int32_t code, int quality) {
    SImgEncodeRequest request;
    request.formatCode = code;
    request.quality = quality;
    const QString path = Folder() + "/imgcore_bench_save";
    for (auto _ : state)
        if (CImgSaver::SaveFile(Picture(), path, request) != EImgStatus::Ok)
            state.SkipWithError("save failed");
    state.counters["bytes"] = double(QFile(path).size());
    QFile::remove(path);
}

void BM_SaveJpegQ80_24MP(benchmark::State& state) { Save(state, ImgLibraryCode::JpegBaseline, 80); }
BENCHMARK(BM_SaveJpegQ80_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the whole command, reading the PPM and writing the file.
void BM_CjpegQ80Optimize_24MP(benchmark::State& state) {
    const QString ppm = PictureAsPpm();
    const QString out = Folder() + "/imgcore_bench_cjpeg.jpg";
    for (auto _ : state) {
        QProcess cjpeg;
        cjpeg.start("cjpeg", {"-quality", "80", "-optimize", "-outfile", out, ppm});
        if (!cjpeg.waitForFinished(-1) || cjpeg.exitCode() != 0)
            state.SkipWithError("cjpeg failed (libjpeg-turbo-progs)");
    }
    state.counters["bytes"] = double(QFile(out).size());
    QFile::remove(out);
}
BENCHMARK(BM_CjpegQ80Optimize_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePng_24MP(benchmark::State& state) { Save(state, ImgLibraryCode::Png, 80); }
BENCHMARK(BM_SavePng_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt's writer at its default, zlib's default level, as ours.
void BM_QImageSavePng_24MP(benchmark::State& state) {
    const QString path = Folder() + "/imgcore_bench_qt.png";
    for (auto _ : state)
        if (!Picture().Pixels().save(path, "PNG"))
            state.SkipWithError("QImage::save failed");
    state.counters["bytes"] = double(QFile(path).size());
    QFile::remove(path);
}
BENCHMARK(BM_QImageSavePng_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
