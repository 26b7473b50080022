// Saves of a 24 MP picture through the save-format table against the image object's
// save of the same pixels and the command-line JPEG encoder. Files go to /dev/shm when
// it exists, so the disk's speed does not enter the ratios.
#include "ImgBenchPhoto.h"
#include "KSPIP.h"
#include "foundation/TQSaveFormats.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

QString Folder() { return QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

// In the kit's blue-first order, as the engine's loads give bitmaps.
const LBitmap& Picture() {
    static const LBitmap bitmap = [] {
        LBitmap b;
        b.SetImage(BenchPhoto().convertToFormat(QImage::Format_BGR888));
        return b;
    }();
    return bitmap;
}

// A save-format code at its defaults (JPEG's factor 60 is libjpeg's quality 77).
void SaveCode(benchmark::State& state, int32_t code) {
    const CTQSaveFormats formats;
    SSaveFormatChoice choice;
    formats.GetFormatInfo(code, choice);
    CTQImgEngine::SSaveFileInfo info;
    formats.GetSaveOptions(choice, info);
    const QString path = Folder() + "/tavora4_bench_save" + info.Extension;
    for (auto _ : state)
        if (CTQImgEngine::SaveImage(Picture(), path, info) != 10001)
            state.SkipWithError("save failed");
    state.counters["bytes"] = double(QFile(path).size());
    QFile::remove(path);
}

void ImageObjectSave(benchmark::State& state, KSPIP::EFormat format, int quality) {
    KSPIP image;
    if (!image.Load(BenchPhoto()))
        state.SkipWithError("load failed");
    const QString path = Folder() + "/tavora4_bench_kspip";
    for (auto _ : state)
        if (!image.Save(path, format, false, quality))
            state.SkipWithError("save failed");
    state.counters["bytes"] = double(QFile(path).size());
    QFile::remove(path);
}

void BM_SaveImageCode1_24MP(benchmark::State& state) { SaveCode(state, 1); }
BENCHMARK(BM_SaveImageCode1_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageObjectSaveJpegQ77_24MP(benchmark::State& state) { ImageObjectSave(state, KSPIP::eJPEG, 77); }
BENCHMARK(BM_ImageObjectSaveJpegQ77_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the whole command, reading the PPM and writing the file; with
// -optimize it makes the Huffman tables for the image as the engine's writer does.
void Cjpeg(benchmark::State& state, const QStringList& options) {
    const QString ppm = Folder() + "/tavora4_bench_24mp.ppm";
    {
        const QImage& rgb = BenchPhoto();
        QFile file(ppm);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("no PPM");
        file.write(QByteArray("P6\n6000 4000\n255\n"));
        for (int y = 0; y < rgb.height(); ++y)
            file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    const QString out = Folder() + "/tavora4_bench_cjpeg.jpg";
    for (auto _ : state) {
        QProcess cjpeg;
        cjpeg.start("cjpeg", options + QStringList{"-outfile", out, ppm});
        if (!cjpeg.waitForFinished(-1) || cjpeg.exitCode() != 0)
            state.SkipWithError("cjpeg failed (libjpeg-turbo-progs)");
    }
    state.counters["bytes"] = double(QFile(out).size());
    QFile::remove(out);
    QFile::remove(ppm);
}

void BM_CjpegQ77_24MP(benchmark::State& state) { Cjpeg(state, {"-quality", "77"}); }
BENCHMARK(BM_CjpegQ77_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CjpegQ77Optimize_24MP(benchmark::State& state) { Cjpeg(state, {"-quality", "77", "-optimize"}); }
BENCHMARK(BM_CjpegQ77Optimize_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveImageCode107_24MP(benchmark::State& state) { SaveCode(state, 107); }
BENCHMARK(BM_SaveImageCode107_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageObjectSaveTiffLzw_24MP(benchmark::State& state) {
    ImageObjectSave(state, KSPIP::eTIFF24LZW, 80);
}
BENCHMARK(BM_ImageObjectSaveTiffLzw_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
