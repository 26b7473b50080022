// The similarity signature of 640 x 480 bitmaps, 1,000 per iteration, beside the two
// plainest passes over the same pixels: a luminance histogram and per-cell colour sums.

#include "Shape.h"
#include "TQBitmap.h"

#include <array>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr int kSignatures = 1000;

// A few photographs' worth of distinct pixels, each larger than the caches, cycled
// through so every call reads its pixels from memory.
std::vector<CTQBitmap> Bitmaps() {
    // The fixed seed gives both benchmarks the same pixels.
    std::vector<CTQBitmap> bitmaps;
    std::mt19937 random(17);
    for (int i = 0; i < 4; ++i) {
        CTQBitmap& bitmap = bitmaps.emplace_back(kWidth, kHeight);
        unsigned char* p = bitmap.GetData();
        for (uint64_t k = 0; k < bitmap.GetDataSize(); ++k)
            p[k] = static_cast<unsigned char>(random());
    }
    return bitmaps;
}

void CalcShapeInfo(benchmark::State& state) {
    const std::vector<CTQBitmap> bitmaps = Bitmaps();
    // One object and one result serve all calls, so their construction is not timed and each call
    // writes over the previous result.
    CShape shape;
    STQMatchInfo info;
    for (auto _ : state) {
        for (int i = 0; i < kSignatures; ++i) {
            benchmark::DoNotOptimize(
                shape.CalcShapeInfo(bitmaps[size_t(i) % bitmaps.size()], info, 127));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kSignatures);
}

void TwoPlainPasses(benchmark::State& state) {
    const std::vector<CTQBitmap> bitmaps = Bitmaps();
    std::array<uint32_t, kWidth> column{};
    // The first cell index of each pixel column, worked out ahead to spare a division per pixel.
    // Cells are numbered down the columns: (640 + 19) / 20 = 32 pixels per cell, so x = 639 gives
    // 20 x 19 = 380.
    for (uint32_t x = 0; x < kWidth; ++x)
        column[x] = 20 * (x / ((kWidth + 19) / 20));
    std::array<uint64_t, 256> histogram{};
    std::array<std::array<uint64_t, 3>, 400> sums{};
    for (auto _ : state) {
        for (int i = 0; i < kSignatures; ++i) {
            const unsigned char* pixels = bitmaps[size_t(i) % bitmaps.size()].GetData();
            // Cleared for each bitmap, within the timed work.
            histogram.fill(0);
            const unsigned char* p = pixels;
            // The weights add up to 100,000, so the index cannot pass 255. The bytes 10, 20, 30
            // give 1,810,000 / 100,000 = 18. The fourth byte of each pixel is skipped.
            for (uint32_t k = 0; k < kWidth * kHeight; ++k, p += 4)
                ++histogram[(30000u * p[0] + 59000u * p[1] + 11000u * p[2]) / 100000u];
            for (auto& cell : sums)
                cell.fill(0);
            p = pixels;
            for (uint32_t y = 0; y < kHeight; ++y) {
                // A cell is (480 + 19) / 20 = 24 lines high, so y = 479 gives row 19, and with the
                // last column 380 + 19 = 399, the last of the 400 cells.
                const uint32_t row = y / ((kHeight + 19) / 20);
                for (uint32_t x = 0; x < kWidth; ++x, p += 4) {
                    auto& cell = sums[row + column[x]];
                    cell[0] += p[0];
                    cell[1] += p[1];
                    cell[2] += p[2];
                }
            }
            // Nothing reads the two arrays afterwards, so these calls keep the compiler from
            // removing the passes.
            benchmark::DoNotOptimize(histogram.data());
            benchmark::DoNotOptimize(sums.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kSignatures);
}

} // namespace

BENCHMARK(CalcShapeInfo)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoPlainPasses)->Unit(benchmark::kMillisecond);
