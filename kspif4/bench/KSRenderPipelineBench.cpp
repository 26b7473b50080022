// The render pipeline against the same work done directly: phase 2 of a view area
// (1920 x 1080 out of a 24 MP image) with exposure, levels and unsharp mask, and the
// view's pipeline with only the operations that change nothing enabled, beside the copy
// of the area that every render makes anyway.
#include "KSPIP.h"
#include "KSRPOpAutoEnhance.h"
#include "KSRPOpBrightness.h"
#include "KSRPOpClipping.h"
#include "KSRPOpContrast.h"
#include "KSRPOpCrop.h"
#include "KSRPOpExposure.h"
#include "KSRPOpGrayscale.h"
#include "KSRPOpICC.h"
#include "KSRPOpHSVAdjust.h"
#include "KSRPOpLevels.h"
#include "KSRPOpMask.h"
#include "KSRPOpNoiseRemoval.h"
#include "KSRPOpRGBAdjust.h"
#include "KSRPOpRotate.h"
#include "KSRPOpTint.h"
#include "KSRPOpUSM.h"
#include "KSRPOpWhiteBalance.h"
#include "KSRenderPipeline.h"
#include "PPPIAdjExp.h"

#include <benchmark/benchmark.h>

namespace {

// Built once on the first call and shared by the benchmarks, which only ever copy from it.
const KSPIP& Source24MP() {
    static const KSPIP source = [] {
        KSBlob samples;
        samples.Create(6000u * 4000u * 3u, nullptr);
        unsigned char* p = samples.Buffer();
        for (uint32_t i = 0; i < samples.Size(); ++i)
            p[i] = uint8_t((i / 3 % 6000) / 24 + ((i * 7) & 15));
        KSPIP image;
        image.SetImage16(samples, 6000, 4000, 24);
        return image;
    }();
    return source;
}

KSPIP ViewArea() {
    KSPIP area;
    // Right and bottom are exclusive: 3920 - 2000 = 1920 wide and 2580 - 1500 = 1080 high.
    area.Copy(Source24MP(), CRect{2000, 1500, 3920, 2580});
    return area;
}

// Both phase 2 benchmarks read these four values; a setting changed in only one of them would make
// their times incomparable.
constexpr double kExposure = 0.5;
constexpr double kRadius = 1.5;
constexpr uint8_t kAmount = 120;
constexpr uint8_t kThreshold = 2;

void PhaseTwoThroughThePipeline(benchmark::State& state) {
    KSRenderPipeline pipeline;
    // The pipeline takes ownership of the operation. The pointer it returns is only borrowed, and
    // the cast holds because exactly this type was just appended.
    auto* exposure = static_cast<KSRPOpExposure*>(pipeline.Append(std::make_unique<KSRPOpExposure>()));
    exposure->m_exposure = kExposure;
    auto* levels = static_cast<KSRPOpLevels*>(pipeline.Append(std::make_unique<KSRPOpLevels>()));
    levels->m_master = {10, 50, 90};
    auto* usm = static_cast<KSRPOpUSM*>(pipeline.Append(std::make_unique<KSRPOpUSM>()));
    usm->m_radius = kRadius, usm->m_amount = kAmount, usm->m_threshold = kThreshold;
    for (auto& op : pipeline.Operations())
        op->Enabled() = true;
    for (auto _ : state) {
        // The operations change the area in place, so each round needs a fresh copy; otherwise the
        // second round would work on pixels already brightened and sharpened. The copy is
        // therefore part of the time, and CopyOfTheArea tells how much.
        KSPIP area = ViewArea();
        benchmark::DoNotOptimize(pipeline.Apply(&area, KSRenderPipelineOperation::ePhaseRender, 999999));
    }
}

void PhaseTwoDirectly(benchmark::State& state) {
    // The same 10, 50 and 90 that the pipeline version sets as master levels, converted once
    // outside the loop.
    const uint16_t black = KSRPOpLevels::Level(10), mid = KSRPOpLevels::Level(50),
                   white = KSRPOpLevels::Level(90);
    for (auto _ : state) {
        KSPIP area = ViewArea();
        PPPIAdjExp exposure(&area, kExposure);
        exposure.ProcessPixels();
        // The three sets of levels are equal because the pipeline version sets only the master.
        area.AdjustLevels(black, mid, white, black, mid, white, black, mid, white);
        benchmark::DoNotOptimize(area.UnsharpMask(kRadius, kAmount, kThreshold));
    }
}

// The view's sixteen operations at their defaults, all enabled but colour profile, grey
// scale and sharpening.
void NoOpPipeline(benchmark::State& state) {
    KSRenderPipeline pipeline;
    pipeline.Append(std::make_unique<KSRPOpRotate>());
    pipeline.Append(std::make_unique<KSRPOpCrop>());
    pipeline.Append(std::make_unique<KSRPOpLevels>());
    pipeline.Append(std::make_unique<KSRPOpContrast>());
    pipeline.Append(std::make_unique<KSRPOpBrightness>());
    pipeline.Append(std::make_unique<KSRPOpWhiteBalance>());
    pipeline.Append(std::make_unique<KSRPOpHSVAdjust>());
    pipeline.Append(std::make_unique<KSRPOpRGBAdjust>());
    pipeline.Append(std::make_unique<KSRPOpExposure>());
    pipeline.Append(std::make_unique<KSRPOpAutoEnhance>());
    pipeline.Append(std::make_unique<KSRPOpTint>());
    pipeline.Append(std::make_unique<KSRPOpNoiseRemoval>());
    pipeline.Append(std::make_unique<KSRPOpClipping>());
    // The place of this loop matters: it reaches the thirteen operations appended so far, while
    // the three appended after it keep the state they were made with.
    for (auto& op : pipeline.Operations())
        op->Enabled() = true;
    pipeline.Append(std::make_unique<KSRPOpICC>());
    pipeline.Append(std::make_unique<KSRPOpGrayscale>());
    pipeline.Append(std::make_unique<KSRPOpUSM>());
    for (auto _ : state) {
        KSPIP area = ViewArea();
        benchmark::DoNotOptimize(pipeline.Apply(&area, 3, 999999));
    }
}

// The baseline: subtract it from the other three results to get the cost of the operations alone.
void CopyOfTheArea(benchmark::State& state) {
    for (auto _ : state) {
        KSPIP area = ViewArea();
        benchmark::DoNotOptimize(area.Width());
    }
}

} // namespace

// The first two report milliseconds and the last two microseconds, so convert before comparing
// them.
BENCHMARK(PhaseTwoThroughThePipeline)->Unit(benchmark::kMillisecond);
BENCHMARK(PhaseTwoDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(NoOpPipeline)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyOfTheArea)->Unit(benchmark::kMicrosecond);
