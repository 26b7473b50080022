// Profile conversions of a 24 MP, 24-bit image: ours, a bare Little CMS loop over the
// same buffer, and vips's icc_transform of the same pixels in its own file format.
#include "ImgBenchPhoto.h"
#include "ImgColorTransform.h"
#include "ImgLcms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

const QByteArray& SRgb() { return CImgLcms::SRgbBytes(); }

const QByteArray& AdobeRgb() { return CImgLcms::AdobeRgbBytes(); }

// A photo-like image in Adobe RGB: smooth gradients with detail.
const CImgImage& Photo() {
    static const CImgImage image = [] {
        QImage pixels = BenchPhoto().copy();
        pixels.reinterpretAsFormat(QImage::Format_BGR888);
        CImgImage photo(pixels);
        photo.Facts().icc = AdobeRgb();
        return photo;
    }();
    return image;
}

void BM_AdobeToSRgb24MP(benchmark::State& state) {
    for (auto _ : state) {
        CImgImage out;
        CImgColorTransform::Convert(Photo(), SRgb(), 0, {}, out);
        benchmark::DoNotOptimize(out.Row(0));
    }
}
BENCHMARK(BM_AdobeToSRgb24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// A soft proof: mostly the making of its fine table.
void BM_ProofAdobeOnSRgb24MP(benchmark::State& state) {
    for (auto _ : state) {
        CImgImage out;
        CImgColorTransform::Proof(Photo(), SRgb(), 0, SRgb(), 1, {}, out);
        benchmark::DoNotOptimize(out.Row(0));
    }
}
BENCHMARK(BM_ProofAdobeOnSRgb24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain loop: one transform, every row, one thread.
void BM_BareLcmsAdobeToSRgb24MP(benchmark::State& state) {
    const ImgLcmsProfile from = CImgLcms::Open(AdobeRgb()), to = CImgLcms::Open(SRgb());
    const ImgLcmsTransform t(cmsCreateTransform(from.get(), TYPE_BGR_8, to.get(), TYPE_BGR_8, 0, 0));
    QImage out(kWidth, kHeight, QImage::Format_BGR888);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            cmsDoTransform(t.get(), Photo().Row(y), out.scanLine(y), kWidth);
        benchmark::DoNotOptimize(out.bits());
    }
}
BENCHMARK(BM_BareLcmsAdobeToSRgb24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// vips reads its own format by mapping it, so the time is the conversion's and the
// output file's; the process start is a few milliseconds of it.
void BM_VipsIccTransform24MP(benchmark::State& state) {
    const QString folder = QDir::tempPath() + QStringLiteral("/imgcore_colour_bench");
    QDir().mkpath(folder);
    const QString raw = folder + "/photo.raw", v = folder + "/photo.v", adobe = folder + "/adobe.icc",
                  srgb = folder + "/srgb.icc", out = folder + "/out.v";
    QFile file(raw);
    file.open(QIODevice::WriteOnly);
    const QImage rgb = Photo().Pixels().convertToFormat(QImage::Format_RGB888);  // vips: R, G, B
    for (int y = 0; y < kHeight; ++y)
        file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), kWidth * 3);
    file.close();
    for (const auto& [path, bytes] : {std::pair{adobe, AdobeRgb()}, std::pair{srgb, SRgb()}}) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    if (QProcess::execute("vips", {"rawload", raw, v, QString::number(kWidth), QString::number(kHeight), "3"}) != 0) {
        state.SkipWithError("vips is not there");
        return;
    }
    for (auto _ : state)
        QProcess::execute("vips", {"icc_transform", v, out, srgb, "--input-profile", adobe});
    QDir(folder).removeRecursively();
}
BENCHMARK(BM_VipsIccTransform24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
