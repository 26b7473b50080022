// Lab planes of a 24 MP, 24-bit image: KSColor::ToLAB16 against a bare Little CMS loop
// with the same transform over the same rows.
#include "ImgBenchPhoto.h"
#include "KSColor.h"
#include "KSPIP.h"
#include "PolyImagePro.h"

#include "ImgLcms.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

KSPIP& Photo() {
    static KSPIP image = [] {
        KSPIP photo;
        photo.Load(BenchPhoto());
        return photo;
    }();
    return image;
}

void BM_ToLAB16_24MP(benchmark::State& state) {
    KSColor color;
    KSBlob L, a, b;
    color.ToLAB16(&Photo(), &L, &a, &b);  // the photo made and the planes allocated
    for (auto _ : state) {
        color.ToLAB16(&Photo(), &L, &a, &b);
        benchmark::DoNotOptimize(L.Buffer());
    }
}
BENCHMARK(BM_ToLAB16_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same transform into one interleaved Lab buffer, row by row.
void BM_BareLcmsLab16_24MP(benchmark::State& state) {
    const ImgLcmsProfile srgb(cmsCreate_sRGBProfile()), lab(cmsCreateLab4Profile(cmsD50_xyY()));
    const ImgLcmsTransform t(cmsCreateTransform(srgb.get(), TYPE_BGR_8, lab.get(), TYPE_Lab_16,
                                                INTENT_ABSOLUTE_COLORIMETRIC, 0));
    const uint8_t* bits = nullptr;
    cGetBitsPtr(Photo().Session(), &bits);
    const qsizetype stride = ((qsizetype(kWidth) * 24 + 31) / 32) * 4;
    std::vector<uint16_t> out(size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            cmsDoTransform(t.get(), bits + stride * y, out.data() + size_t(y) * kWidth * 3, kWidth);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BareLcmsLab16_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
