// A camera-sized picture fitted into a pane: ten repaints, which draw the window's cached
// picture, against ten drawImage calls of an image scaled beforehand; and the first paint
// after a new picture, which scales it, against QImage::scaled and one drawImage.
#include "BenchApplication.h"
#include "LBitmapWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Paints per iteration in both repaint benchmarks, so their times compare directly.
constexpr int kRepaints = 10;
const QSize kPane(1000, 800);

QImage Camera() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 keeps four bytes a pixel, so a scan line can be written as QRgb. The masks
        // wrap each channel at 256: pixel (300, 2) gets red 44, green 2 and blue 46.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

const LBitmap& CameraBitmap() {
    // Built at the first call and shared by the benchmarks, so the 24 million pixels are filled
    // only once.
    static const LBitmap bitmap = [] {
        LBitmap made;
        made.SetImage(Camera());
        return made;
    }();
    return bitmap;
}

// Arg 1: display bit 512 (the core's bilinear) against Qt's smooth scaling.
struct SApplicationFirst {
    SApplicationFirst() { EnsureApplication(); }
};

// The base is constructed before the members, so the QApplication exists by the time `window`, a
// QWidget, is made. A call in the constructor's body would come too late.
struct SPane : SApplicationFirst {
    explicit SPane(bool smooth) {
        window.resize(kPane);
        window.SetDisplayMode(smooth ? uint32_t(LBitmapWindow::DisplayResample) : 0u);
        window.show();
        QApplication::processEvents();
        // Sized after the window is shown and its events have run, when the viewport has its final
        // size.
        target = QImage(window.viewport()->size(), QImage::Format_RGB32);
    }
    // Painted into an image, as the comparison paints, so no window system is timed.
    void Paint() { window.viewport()->render(&target); }

    LBitmapWindow window;
    QImage target;
};

Qt::TransformationMode ModeOf(const benchmark::State& state) {
    return state.range(0) ? Qt::SmoothTransformation : Qt::FastTransformation;
}

// Like the window's paint, covers the whole target: the 6000 x 4000 picture scaled into 1000 x 800
// is 1000 x 666, which leaves 67 rows of black above and below.
void DrawPrescaled(QImage& target, const QImage& scaled) {
    QPainter painter(&target);
    painter.fillRect(target.rect(), Qt::black);
    painter.drawImage((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2,
                      scaled);
}

void BM_PaneTenRepaints(benchmark::State& state) {
    SPane pane(state.range(0) != 0);
    pane.window.SetBitmap(CameraBitmap());
    // An untimed paint that scales the picture, so the loop measures only draws from the cache.
    pane.Paint();
    for (auto _ : state) {
        for (int i = 0; i < kRepaints; ++i)
            pane.Paint();
        benchmark::DoNotOptimize(pane.target.bits());
    }
}
BENCHMARK(BM_PaneTenRepaints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QPainterTenPrescaledDraws(benchmark::State& state) {
    EnsureApplication();
    QImage target(kPane, QImage::Format_RGB32);
    // Scaled outside the timed loop, as the counterpart of the pane's cached picture.
    const QImage scaled = CameraBitmap().Image().scaled(kPane, Qt::KeepAspectRatio, ModeOf(state));
    for (auto _ : state) {
        for (int i = 0; i < kRepaints; ++i)
            DrawPrescaled(target, scaled);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_QPainterTenPrescaledDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaneFirstPaint(benchmark::State& state) {
    SPane pane(state.range(0) != 0);
    for (auto _ : state) {
        // Part of the timing: a new bitmap makes the next paint scale again.
        pane.window.SetBitmap(CameraBitmap());
        pane.Paint();
        benchmark::DoNotOptimize(pane.target.bits());
    }
}
// Wall-clock time also covers work done on other threads, which the main thread's CPU time would
// miss.
BENCHMARK(BM_PaneFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageScaledAndDrawn(benchmark::State& state) {
    EnsureApplication();
    QImage target(kPane, QImage::Format_RGB32);
    for (auto _ : state) {
        DrawPrescaled(target, CameraBitmap().Image().scaled(kPane, Qt::KeepAspectRatio, ModeOf(state)));
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_QImageScaledAndDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
