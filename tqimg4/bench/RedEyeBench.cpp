// The red eye removal of a 2000 x 2000 selection against a plain single-thread loop that
// applies the same rule with the same integer arithmetic.
#include "LBitmap.h"

#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 2000;
constexpr uint32_t kColour = 0x302010; // a dark blue-grey, red in the lowest byte
constexpr int kThreshold = 40;
constexpr int kLightness = -20;

// Red discs on skin: about a third of the pixels count as red.
const LBitmap& Selection() {
    static const LBitmap selection = [] {
        QImage image(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < kSide; ++x) {
                const int dx = x % 100 - 50, dy = y % 100 - 50;
                row[x] = dx * dx + dy * dy < 900 ? qRgb(200 + x % 40, 30 + y % 20, 40) : qRgb(230, 190, 160 + x % 30);
            }
        }
        LBitmap bitmap;
        bitmap.SetImage(image);
        return bitmap;
    }();
    return selection;
}

void BM_LBitmapRedEyeRemove2000(benchmark::State& state) {
    for (auto _ : state) {
        LBitmap bitmap = Selection();
        if (bitmap.RedEyeRemove(kColour, kThreshold, kLightness) != LBase::Success) {
            state.SkipWithError("red eye removal failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
}

// The rule of LBitmap::RedEyeRemove written out for each pixel.
void BM_PlainLoopRedEye2000(benchmark::State& state) {
    const int colour[3] = {int(kColour & 0xFF), int((kColour >> 8) & 0xFF), int((kColour >> 16) & 0xFF)};
    const int colourSum = colour[0] + colour[1] + colour[2];
    for (auto _ : state) {
        QImage image = Selection().Image().copy();
        for (int y = 0; y < kSide; ++y) {
            uchar* p = image.scanLine(y);
            for (int x = 0; x < kSide; ++x, p += 4) {
                const int r = p[2], g = p[1], b = p[0];
                const int sum = r + g + b;
                if (765 * (r - std::max(g, b)) <= kThreshold * sum)
                    continue;
                const int shifted = std::min(765, sum * (100 + kLightness) / 100);
                p[2] = uchar(std::min(255, colour[0] * shifted / colourSum));
                p[1] = uchar(std::min(255, colour[1] * shifted / colourSum));
                p[0] = uchar(std::min(255, colour[2] * shifted / colourSum));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_LBitmapRedEyeRemove2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainLoopRedEye2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
