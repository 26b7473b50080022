// The editor's operations on a 24-megapixel 24-bit image: those the imaging core does
// against the core called directly on the same pixels, the others against a plain
// single-thread loop written here. Every run starts from a fresh copy of the pixels.
#include "ImgBlur.h"
#include "ImgDepth.h"
#include "ImgFixtures.h"
#include "ImgRank.h"
#include "ImgTone.h"
#include "LBitmap.h"
#include "LBitmapPalette.h"
#include "LBitmapShear.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const QImage& Photo() {
    static const QImage photo = fixtures::Pattern(6000, 4000).convertToFormat(QImage::Format_BGR888);
    return photo;
}

// A full-HD frame for the dithering, whose plain loop searches the whole palette.
const QImage& Frame() {
    static const QImage frame = fixtures::Pattern(1920, 1080).convertToFormat(QImage::Format_BGR888);
    return frame;
}

void RunKit(benchmark::State& state, const QImage& pixels, const std::function<int(LBitmap&)>& operation) {
    LBitmap source;
    if (source.SetImage(pixels) != LBase::Success) {
        state.SkipWithError("no bitmap");
        return;
    }
    for (auto _ : state) {
        LBitmap bitmap = source;
        if (operation(bitmap) != LBase::Success) {
            state.SkipWithError("operation failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

void RunDirect(benchmark::State& state, const QImage& pixels, const std::function<bool(QImage&)>& operation) {
    for (auto _ : state) {
        QImage work = pixels;
        if (!operation(work)) {
            state.SkipWithError("operation failed");
            break;
        }
        benchmark::DoNotOptimize(work.constBits());
    }
}

// Operations with an imaging-core counterpart.

void BM_KitChangeIntensity(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return b.ChangeIntensity(200); });
}
void BM_CoreBrightness(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) { return CImgTone::Brightness(p, 20) == EImgStatus::Ok; });
}
void BM_KitGaussianFilter(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return b.GaussianFilter(6); });
}
void BM_CoreGaussian(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) { return CImgBlur::Gaussian(p, 2.0) == EImgStatus::Ok; });
}
void BM_KitRemoveNoise(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return b.RemoveNoise(3); });
}
void BM_CoreMedian(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) { return CImgRank::Median(p, 3) == EImgStatus::Ok; });
}
void BM_KitColorResOptimized256(benchmark::State& state) {
    RunKit(state, Photo(),
           [](LBitmap& b) { return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, LBitmapPalette::OptimizedPalette); });
}
void BM_CoreMedianCut256(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) {
        p = CImgDepth::MedianCut(p, 256);
        return !p.isNull();
    });
}

// Operations of our own against plain loops.

void BM_KitInvert(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return b.Invert(); });
}
void BM_LoopInvert(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) {
        for (int y = 0; y < p.height(); ++y) {
            uchar* row = p.scanLine(y);
            for (int x = 0; x < p.width() * 3; ++x)
                row[x] = uchar(255 - row[x]);
        }
        return true;
    });
}

void BM_KitShear(benchmark::State& state) {
    RunKit(state, Photo(), [](LBitmap& b) { return LBitmapShear::Shear(b, 1500, true, 0xFFFFFF); });
}
void BM_LoopShear(benchmark::State& state) {
    RunDirect(state, Photo(), [](QImage& p) {
        const double slope = std::tan(15.0 * M_PI / 180.0);
        const int grow = int(std::lround((p.height() - 1) * slope));
        QImage out(p.width() + grow, p.height(), QImage::Format_BGR888);
        for (int y = 0; y < p.height(); ++y) {
            const int shift = int(std::lround(y * slope));
            uchar* row = out.scanLine(y);
            for (int x = 0; x < out.width(); ++x) {
                const int from = x - shift;
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = from >= 0 && from < p.width() ? p.constScanLine(y)[from * 3 + c] : 255;
            }
        }
        p = out;
        return !p.isNull();
    });
}

void BM_KitDitherWeb(benchmark::State& state) {
    RunKit(state, Frame(), [](LBitmap& b) {
        return LBitmapPalette::ColorRes(b, 8, LBitmapBase::OrderBGR, LBitmapPalette::WebPalette | LBitmapPalette::FloydSteinberg);
    });
}
// Floyd-Steinberg to the same 216-colour cube, the nearest entry searched for each pixel.
void BM_LoopDitherWeb(benchmark::State& state) {
    std::vector<QRgb> palette;
    for (int i = 0; i < 216; ++i)
        palette.push_back(qRgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51));
    RunDirect(state, Frame(), [&palette](QImage& p) {
        const QImage rgb = p.convertToFormat(QImage::Format_RGB32);
        QImage out(rgb.size(), QImage::Format_Indexed8);
        std::vector<int> error(size_t(rgb.width() + 2) * rgb.height() * 3 + size_t(rgb.width() + 2) * 3, 0);
        const auto at = [&](int x, int y, int c) -> int& {
            return error[(size_t(y) * size_t(rgb.width() + 2) + size_t(x + 1)) * 3 + size_t(c)];
        };
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb pixel = rgb.pixel(x, y);
                int v[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                for (int c = 0; c < 3; ++c)
                    v[c] = std::clamp(v[c] + at(x, y, c) / 16, 0, 255);
                int best = 0, bestDistance = INT_MAX;
                for (int i = 0; i < 216; ++i) {
                    const int dr = qRed(palette[size_t(i)]) - v[0], dg = qGreen(palette[size_t(i)]) - v[1],
                              db = qBlue(palette[size_t(i)]) - v[2];
                    if (dr * dr + dg * dg + db * db < bestDistance) {
                        bestDistance = dr * dr + dg * dg + db * db;
                        best = i;
                    }
                }
                out.scanLine(y)[x] = uchar(best);
                const int e[3] = {v[0] - qRed(palette[size_t(best)]), v[1] - qGreen(palette[size_t(best)]),
                                  v[2] - qBlue(palette[size_t(best)])};
                for (int c = 0; c < 3; ++c) {
                    at(x + 1, y, c) += e[c] * 7;
                    at(x - 1, y + 1, c) += e[c] * 3;
                    at(x, y + 1, c) += e[c] * 5;
                    at(x + 1, y + 1, c) += e[c];
                }
            }
        p = out;
        return true;
    });
}

BENCHMARK(BM_KitChangeIntensity)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreBrightness)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitGaussianFilter)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreGaussian)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitRemoveNoise)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreMedian)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitColorResOptimized256)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CoreMedianCut256)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitInvert)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoopInvert)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitShear)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoopShear)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_KitDitherWeb)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoopDitherWeb)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace
