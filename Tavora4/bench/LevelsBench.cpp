// The black and white point's lightness remap of a 24-megapixel picture by the editor
// against a plain single-thread loop that computes each pixel's lightness the same way
// (Qt's hue, saturation and lightness), maps it through the same table and turns it back.
#include "LBitmap.h"
#include "imageeditor/TQImgLevels.h"

#include <QColor>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>

namespace {

// Both benchmarks build the same table from the histogram of one shared synthetic picture before
// timing starts. Each iteration then takes its own copy and remaps it, so the copying counts in
// both results and the shared picture keeps its pixels.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const LBitmap& Photo() {
    static const LBitmap photo = [] {
        QImage image(kWidth, kHeight, QImage::Format_BGR888);
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.scanLine(y);
            // x counts bytes, not pixels, so the three channels of a pixel differ. Values stay
            // within 20 to 219: at y = 0 the first pixel is 20, 23, 26.
            for (int x = 0; x < kWidth * 3; ++x)
                row[x] = uchar(20 + ((x * 3 + y * 5) ^ (y >> 3)) % 200);
        }
        LBitmap bitmap;
        bitmap.SetImage(image);
        return bitmap;
    }();
    return photo;
}

CTQImgLevels::Table Table() {
    LBitmap::Histogram lightness{};
    CTQImgLevels::LightnessHistogram(Photo(), lightness);
    return CTQImgLevels::MakeTable(lightness, 10, 60, 90).value_or(CTQImgLevels::Table{});
}

void BM_EditorLevels24MP(benchmark::State& state) {
    const CTQImgLevels::Table table = Table();
    for (auto _ : state) {
        LBitmap bitmap = Photo();
        if (CTQImgLevels::Remap(bitmap, table) != LBase::Success) {
            state.SkipWithError("remap failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

void BM_PlainLoopLevels24MP(benchmark::State& state) {
    const CTQImgLevels::Table table = Table();
    for (auto _ : state) {
        QImage image = Photo().Image().copy();
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                uchar* p = row + x * 3;
                float h = 0, s = 0, l = 0;
                QColor::fromRgb(p[2], p[1], p[0]).getHslF(&h, &s, &l);
                // Rounds to the nearest table index: a lightness of 0.5 gives 127.5 and so level
                // 128.
                const int level = int(std::lround(std::clamp(l, 0.0f, 1.0f) * 255.0f));
                // Qt reports hue -1 for a grey pixel; 0 stands in for it, which is harmless as the
                // saturation is 0.
                const QColor out = QColor::fromHslF(h < 0 ? 0 : h, s, float(table[size_t(level)]) / 255.0f);
                p[0] = uchar(out.blue());
                p[1] = uchar(out.green());
                p[2] = uchar(out.red());
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Wall time, as the main thread's processor time would miss work on other threads.
BENCHMARK(BM_EditorLevels24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoopLevels24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
