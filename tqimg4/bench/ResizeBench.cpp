// The kit's bicubic reduction of a 24-megapixel 24-bit image to 12 megapixels against
// Qt's smooth scaling of the same pixels in the same run.
#include "LBitmap.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// Half the pixels: each side by the square root of one half.
constexpr int kToWidth = 4243;
constexpr int kToHeight = 2828;

const LBitmap& Photo() {
    static const LBitmap photo = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB888);
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < kWidth * 3; ++x)
                row[x] = uchar((x * 3 + y * 5) ^ (y >> 3));
        }
        LBitmap bitmap;
        bitmap.SetImage(image);
        return bitmap;
    }();
    return photo;
}

void BM_KitResizeBicubic24To12MP(benchmark::State& state) {
    for (auto _ : state) {
        // Qt's side scales a shared image; this side gets its own pixels before the clock
        // runs, so that both measure the scaling alone.
        state.PauseTiming();
        LBitmap bitmap;
        bitmap.SetImage(Photo().Image().copy());
        state.ResumeTiming();
        if (bitmap.Size(kToWidth, kToHeight, LBitmap::SizeBicubic) != LBase::Success) {
            state.SkipWithError("size failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

void BM_QtSmoothScale24To12MP(benchmark::State& state) {
    const QImage& image = Photo().Image();
    for (auto _ : state) {
        const QImage scaled = image.scaled(kToWidth, kToHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

BENCHMARK(BM_KitResizeBicubic24To12MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtSmoothScale24To12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
