// Repainting the image view after a scroll and after a zoom change, against Qt's smooth
// drawImage of the same image region into the same view: a 50-megapixel 24-bit image in
// a 1600 x 1000 view at the fit zoom (0.17), 0.5, 1 and 2.
#include "BenchApplication.h"
#include "KSPIP.h"
#include "KSPIPWnd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;
constexpr int kImageWidth = 8660;
constexpr int kImageHeight = 5774;

// A photo-sized image with structure in every pixel: gradients crossed by a fine pattern.
QImage Photo() {
    QImage photo(kImageWidth, kImageHeight, QImage::Format_BGR888);
    for (int y = 0; y < kImageHeight; ++y) {
        uchar* row = photo.scanLine(y);
        for (int x = 0; x < kImageWidth; ++x) {
            row[3 * x] = uchar(x * 255 / kImageWidth);
            row[3 * x + 1] = uchar(y * 255 / kImageHeight);
            row[3 * x + 2] = uchar((x ^ y) & 0xFF);
        }
    }
    return photo;
}

// One view over the photo for the whole run: loading 50 megapixels is not measured.
struct SBench {
    SBench() {
        EnsureApplication();
        const QImage photo = Photo();
        rgb32 = photo.convertToFormat(QImage::Format_RGB32);
        KSPIP image;
        image.Load(photo);
        view = std::make_unique<KSPIPWnd>();
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->Create(0, {0, 0, kViewWidth, kViewHeight}, nullptr, 1);
        view->SetScaleMode(KSPIPWnd::ScaleFit | KSPIPWnd::ScaleCentre | KSPIPWnd::ScaleNoScrollBars);
        view->show();
        QCoreApplication::processEvents();
        view->LoadImage(&image, false);
    }
    static SBench& Instance() {
        return BenchObject<SBench>();
    }
    // Zoom in hundredths; 17 stands for the fit zoom.
    void SetZoom(int hundredths) {
        if (hundredths == 17) {
            view->SetFitToWindow(true);
            view->UpdateLayout();
        } else {
            view->SetScale(hundredths / 100.0, false, false);
            view->ScrollPos(2000, 1500, false, false);
        }
    }

    QImage rgb32;
    std::unique_ptr<KSPIPWnd> view;
};

// The view repaints at once after a notified scroll and after a zoom change: what is
// measured is that call, its repaint included.
void BM_ViewRepaintAfterScroll(benchmark::State& state) {
    SBench& bench = SBench::Instance();
    bench.SetZoom(int(state.range(0)));
    bench.view->ScrollPos(-1, -1, true, false);
    const CPoint origin = bench.view->RenderOrigin();
    const double zoom = bench.view->GetScale();
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 40 view pixels each way; the fitted image does not scroll.
        const int shift = (step++ % 2) ? 0 : 40;
        bench.view->ScrollPos(int(zoom * origin.x) + shift, int(zoom * origin.y) + shift, true,
                              false);
    }
}

void BM_ViewRepaintAfterZoom(benchmark::State& state) {
    SBench& bench = SBench::Instance();
    bench.SetZoom(int(state.range(0)));
    const double zoom = bench.view->GetScale();
    for (auto _ : state) {
        // Shown a zoom step lower first, then zoomed back to a zoom the view has not shown.
        state.PauseTiming();
        bench.view->SetScale(zoom * 0.8, false, false);
        state.ResumeTiming();
        bench.view->SetScale(zoom, false, false);
    }
}

// Qt's own smooth stretch of the region the view shows, from an image already in the
// format Qt draws fastest.
void BM_QtDrawImageRegion(benchmark::State& state) {
    SBench& bench = SBench::Instance();
    bench.SetZoom(int(state.range(0)));
    const CRect render = bench.view->RenderRect();
    const CRect source = bench.view->SourceRect();
    QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const int shift = (step++ % 2) ? 0 : 1;
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(target.rect(), Qt::black);
        painter.drawImage(render.ToQRect(), bench.rgb32,
                          source.ToQRect().translated(shift, shift) & bench.rgb32.rect());
    }
}

} // namespace

BENCHMARK(BM_ViewRepaintAfterScroll)->Arg(17)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintAfterZoom)->Arg(17)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtDrawImageRegion)->Arg(17)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
