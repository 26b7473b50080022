// The undo copy of a 24-megapixel 24-bit picture: the step's Prepare (the copy written to
// the private temporary folder) and Undo (read back and shown) against a plain write and
// read of the same pixel bytes to a file in the same folder, and the resident memory that
// twenty such steps add.
#include "BenchApplication.h"
#include "ImgBenchPhoto.h"
#include "LBitmap.h"
#include "LBitmapWindow.h"
#include "TQFileFunctions.h"
#include "imageeditor/TQImgBitmapCopyUndoTask.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const LBitmap& Photo() {
    static const LBitmap photo = [] {
        LBitmap bitmap;
        bitmap.SetImage(BenchPhoto().convertToFormat(QImage::Format_BGR888));
        return bitmap;
    }();
    return photo;
}

int64_t ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * 4096;
}

void BM_UndoCopyPrepareAndUndo24MP(benchmark::State& state) {
    BenchApplication();
    LBitmapWindow window;
    window.SetBitmap(Photo());
    for (auto _ : state) {
        CTQImgBitmapCopyUndoTask task(12826, &window);
        if (!task.Prepare(nullptr) || task.GetTempPath().isEmpty() || !task.Undo()) {
            state.SkipWithError("the copy did not go through a file");
            break;
        }
    }
}

void BM_PlainWriteAndRead24MP(benchmark::State& state) {
    const QImage& pixels = Photo().Image();
    QString path;
    if (!MakeTempFileName(GetTempFolder(), u"TQT"_qs, path)) {
        state.SkipWithError("no temporary file");
        return;
    }
    const qsizetype row = qsizetype(pixels.bytesPerLine());
    for (auto _ : state) {
        {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly))
                break;
            for (int y = 0; y < pixels.height(); ++y)
                out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), row);
        }
        QImage back(pixels.size(), pixels.format());
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            break;
        for (int y = 0; y < back.height(); ++y)
            in.read(reinterpret_cast<char*>(back.scanLine(y)), row);
        benchmark::DoNotOptimize(back.constBits());
    }
    QFile::remove(path);
}

// Twenty steps waiting in files: the counter is the resident growth in images.
void BM_TwentyStepsResidentGrowth(benchmark::State& state) {
    BenchApplication();
    LBitmapWindow window;
    window.SetBitmap(Photo());
    const double image = double(Photo().GetMemSize());
    for (auto _ : state) {
        const int64_t before = ResidentBytes();
        std::vector<std::unique_ptr<CTQImgBitmapCopyUndoTask>> steps;
        for (int i = 0; i < 20; ++i) {
            steps.push_back(std::make_unique<CTQImgBitmapCopyUndoTask>(12826, &window));
            steps.back()->Prepare(nullptr);
        }
        state.counters["growth_in_images"] = double(ResidentBytes() - before) / image;
    }
}

} // namespace

BENCHMARK(BM_UndoCopyPrepareAndUndo24MP)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainWriteAndRead24MP)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_TwentyStepsResidentGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
