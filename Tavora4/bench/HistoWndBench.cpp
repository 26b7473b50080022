// The histogram window's counting of a 24-megapixel image against a plain loop counting
// the same four histograms over the same bytes, and a preview cycle of the tone dialogs
// (operation plus histogram) at a 400 x 300 pane against the operation alone: gamma, the
// levels, and each dialog's whole preview.
#include "BenchApplication.h"
#include "LBitmap.h"
#include "imageeditor/HistoWnd.h"
#include "imageeditor/TQImgLevels.h"

#include <QImage>
#include <array>
#include <benchmark/benchmark.h>
#include <random>

namespace {

LBitmap Noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(20261220);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    LBitmap bitmap;
    bitmap.SetImage(image);
    return bitmap;
}

const LBitmap& Photo() {
    static const LBitmap photo = Noise(6000, 4000);
    return photo;
}

const LBitmap& Pane() {
    static const LBitmap pane = Noise(400, 300);
    return pane;
}

void BM_HistoWndUpdate(benchmark::State& state) {
    BenchApplication();
    CHistoWnd window; // hidden: Update counts and waits for a paint
    window.SetMode(CHistoWnd::ModeMaster | CHistoWnd::ModeColours);
    for (auto _ : state) {
        window.Update(&Photo());
        benchmark::DoNotOptimize(window.GetMaximum());
    }
    state.SetItemsProcessed(state.iterations() * 24'000'000);
}
BENCHMARK(BM_HistoWndUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The baseline: one pass over the bytes, each colour sample counted in its channel and
// in the master channel.
void BM_PlainHistogramLoop(benchmark::State& state) {
    const QImage& image = Photo().Image();
    for (auto _ : state) {
        std::array<std::array<uint32_t, 256>, 4> counts{};
        for (int y = 0; y < image.height(); ++y) {
            const uchar* p = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x, p += 4) {
                ++counts[1][p[2]];
                ++counts[2][p[1]];
                ++counts[3][p[0]];
                ++counts[0][p[2]];
                ++counts[0][p[1]];
                ++counts[0][p[0]];
            }
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * 24'000'000);
}
BENCHMARK(BM_PlainHistogramLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The tone operations the dialogs run on the pane; the levels of black 10, mid 60.
void Gamma(LBitmap& bitmap) { bitmap.GammaCorrect(180); }

void Levels(LBitmap& bitmap) {
    static const CTQImgLevels::Table table = [] {
        LBitmap::Histogram lightness{};
        CTQImgLevels::LightnessHistogram(Pane(), lightness);
        return CTQImgLevels::MakeTable(lightness, 10, 60, 100).value_or(CTQImgLevels::Table{});
    }();
    CTQImgLevels::Remap(bitmap, table);
}

// The brightness, contrast and gamma dialog's preview of contrast 45, brightness -30, gamma 1.80.
void BrightnessContrastGamma(LBitmap& bitmap) {
    bitmap.ChangeContrast(450);
    bitmap.ChangeIntensity(-300);
    bitmap.GammaCorrect(180);
}

// The hue, saturation and lightness dialog's preview of hue 25, saturation -30, lightness 10.
void HueSaturationLightness(LBitmap& bitmap) {
    bitmap.ChangeHue(90);
    bitmap.ChangeSaturation(-300);
    bitmap.ChangeIntensity(100);
}

void ToneCycle(benchmark::State& state, void (*operation)(LBitmap&), bool withHistogram) {
    BenchApplication();
    CHistoWnd window;
    for (auto _ : state) {
        LBitmap bitmap = Pane();
        operation(bitmap);
        if (withHistogram)
            window.Update(&bitmap);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

void BM_GammaAlone(benchmark::State& state) { ToneCycle(state, Gamma, false); }
void BM_GammaPreviewCycle(benchmark::State& state) { ToneCycle(state, Gamma, true); }
void BM_LevelsAlone(benchmark::State& state) { ToneCycle(state, Levels, false); }
void BM_LevelsPreviewCycle(benchmark::State& state) { ToneCycle(state, Levels, true); }
BENCHMARK(BM_GammaAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GammaPreviewCycle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelsAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelsPreviewCycle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BrightnessContrastGammaAlone(benchmark::State& state) { ToneCycle(state, BrightnessContrastGamma, false); }
void BM_BrightnessContrastGammaPreviewCycle(benchmark::State& state) {
    ToneCycle(state, BrightnessContrastGamma, true);
}
void BM_HueSaturationLightnessAlone(benchmark::State& state) { ToneCycle(state, HueSaturationLightness, false); }
void BM_HueSaturationLightnessPreviewCycle(benchmark::State& state) {
    ToneCycle(state, HueSaturationLightness, true);
}
BENCHMARK(BM_BrightnessContrastGammaAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BrightnessContrastGammaPreviewCycle)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HueSaturationLightnessAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HueSaturationLightnessPreviewCycle)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
