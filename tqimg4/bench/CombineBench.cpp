// Each arithmetic join of two 24-megapixel 24-bit images by the kit against a plain
// per-byte loop of the same formula in the same run.
#include "LBitmap.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// The benchmark argument is an index into this table, so the ranges 0 to 11 at the end of the file
// have to follow its length.
const int kOperations[] = {
    LBitmap::CombineAnd,          LBitmap::CombineOr,          LBitmap::CombineXor,
    LBitmap::CombineAdd,          LBitmap::CombineSubtractFirst, LBitmap::CombineSubtractSecond,
    LBitmap::CombineMultiply,     LBitmap::CombineDivideFirst, LBitmap::CombineDivideSecond,
    LBitmap::CombineAverage,      LBitmap::CombineMinimum,     LBitmap::CombineMaximum,
};

LBitmap Pattern(int seed) {
    LBitmap bitmap;
    bitmap.Create(kWidth, kHeight, 24);
    // Qt shares the pixels between copies until one is written, so scanLine below detaches this
    // copy, and the pattern reaches the bitmap only through SetImage.
    QImage image = bitmap.Image();
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = image.scanLine(y);
        // With seed 1, row 0 and x = 32 the byte is (224 + 31) ^ 1 = 254; the cast keeps the low
        // eight bits of larger sums.
        for (int x = 0; x < kWidth * 3; ++x)
            row[x] = uchar((x * 7 + y * 13 + seed * 31) ^ (x >> 5));
    }
    bitmap.SetImage(image);
    return bitmap;
}

const LBitmap& First() {
    static const LBitmap first = Pattern(1);
    return first;
}

const LBitmap& Second() {
    static const LBitmap second = Pattern(2);
    return second;
}

// Here `t` is the target's byte and `s` the source's, so the "First" variants take the target as
// the operand that subtracts or divides. Sums and quotients stop at 255 and differences at 0. A
// zero divisor gives 255, or 0 when the dividend is zero too.
unsigned Plain(int operation, unsigned t, unsigned s) {
    switch (operation) {
    case LBitmap::CombineAnd: return t & s;
    case LBitmap::CombineOr: return t | s;
    case LBitmap::CombineXor: return t ^ s;
    case LBitmap::CombineAdd: return std::min(255u, t + s);
    case LBitmap::CombineSubtractFirst: return s > t ? s - t : 0;
    case LBitmap::CombineSubtractSecond: return t > s ? t - s : 0;
    case LBitmap::CombineMultiply: return (t * s + 127) / 255;
    case LBitmap::CombineDivideFirst: return t == 0 ? (s ? 255 : 0) : std::min(255u, s * 255 / t);
    case LBitmap::CombineDivideSecond: return s == 0 ? (t ? 255 : 0) : std::min(255u, t * 255 / s);
    case LBitmap::CombineAverage: return (t + s) / 2;
    case LBitmap::CombineMinimum: return std::min(t, s);
    default: return std::max(t, s);
    }
}

void BM_KitCombine24MP(benchmark::State& state) {
    const int operation = kOperations[state.range(0)];
    for (auto _ : state) {
        // The join overwrites its target, so each pass restores the first image with the clock
        // stopped.
        state.PauseTiming();
        LBitmap target = First();
        target.Fill(0); // its own pixels, so that the join writes without a copy
        target.Combine(First(), 0, 0, LBitmap::CombineSourceCopy);
        state.ResumeTiming();
        if (target.Combine(Second(), 0, 0, operation) != LBase::Success) {
            state.SkipWithError("combine failed");
            break;
        }
        benchmark::DoNotOptimize(target.Image().constBits());
    }
}

void BM_PlainLoopCombine24MP(benchmark::State& state) {
    const int operation = kOperations[state.range(0)];
    const QImage& second = Second().Image();
    std::vector<uint8_t> target(size_t(First().GetBytesPerLine()) * kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        // Whole rows are copied, padding included, which relies on the image's rows lying
        // GetBytesPerLine apart.
        std::copy_n(First().Image().constBits(), target.size(), target.data());
        state.ResumeTiming();
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* t = target.data() + size_t(y) * size_t(First().GetBytesPerLine());
            const uint8_t* s = second.constScanLine(y);
            for (int x = 0; x < kWidth * 3; ++x)
                t[x] = uint8_t(Plain(operation, t[x], s[x]));
        }
        benchmark::DoNotOptimize(target.data());
    }
}

// Real time makes the library judge by elapsed time, so work on other threads would count too.
BENCHMARK(BM_KitCombine24MP)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoopCombine24MP)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
