#include "ImgBenchPhoto.h"
#include "ImgBlur.h"
#include "ImgGeometry.h"
#include "ImgRank.h"

#include <QImage>
#include <QTransform>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

// The photo in the layout of 24-bit images of the core. Its raw bytes are left beside
// it for the command-line tools (vips rawload /tmp/imgcore_bench_24mp.raw x.v 6000 4000 3).
const QImage& BigImage() {
    static const QImage image = [] {
        QImage pixels = BenchPhoto().convertToFormat(QImage::Format_BGR888);
        if (FILE* f = fopen("/tmp/imgcore_bench_24mp.raw", "wb")) {
            for (int y = 0; y < pixels.height(); ++y)
                fwrite(pixels.constScanLine(y), 1, size_t(pixels.width()) * 3, f);
            fclose(f);
        }
        return pixels;
    }();
    return image;
}

// Each filter on a fresh copy of the photo (BM_CopyOnly times the copy alone).
void FilterBench(benchmark::State& state, const std::function<void(QImage&)>& filter) {
    for (auto _ : state) {
        QImage pixels = BigImage().copy();
        filter(pixels);
        benchmark::DoNotOptimize(pixels.constBits());
    }
}

void BM_GaussianBlurRadius5(benchmark::State& state) {
    FilterBench(state, [](QImage& pixels) { CImgBlur::Gaussian(pixels, 2.5); });
}
BENCHMARK(BM_GaussianBlurRadius5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Median3x3(benchmark::State& state) {
    FilterBench(state, [](QImage& pixels) { CImgRank::Median(pixels, 3); });
}
BENCHMARK(BM_Median3x3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy the operations above start from, to take away from their times.
void BM_CopyOnly(benchmark::State& state) {
    FilterBench(state, [](QImage&) {});
}
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate(benchmark::State& state) {
    const CImgImage image(BigImage());
    for (auto _ : state) {
        CImgImage out;
        CImgGeometry::Rotate(image, double(state.range(0)), Qt::black, out);
        benchmark::DoNotOptimize(out.Pixels().constBits());
    }
}
BENCHMARK(BM_Rotate)->Arg(90)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtTransformed(benchmark::State& state) {
    const QImage& image = BigImage();
    const Qt::TransformationMode mode =
        state.range(0) == 90 ? Qt::FastTransformation : Qt::SmoothTransformation;
    for (auto _ : state) {
        const QImage out = image.transformed(QTransform().rotate(double(state.range(0))), mode);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QtTransformed)->Arg(90)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
