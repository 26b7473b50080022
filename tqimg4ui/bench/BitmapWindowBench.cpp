// Ten repaints of a camera-sized picture fitted into a pane: the window scales it once and
// draws its cached picture, against drawing an image scaled beforehand with QPainter.
#include "LBitmapWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRepaints = 10;

void EnsureApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tqimg4ui_bench";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
}

QImage Camera() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

const QImage& CameraImage() {
    static const QImage image = Camera();
    return image;
}

void BM_PaneRepaints(benchmark::State& state) {
    EnsureApplication();
    LBitmap bitmap;
    bitmap.SetImage(CameraImage());
    LBitmapWindow window;
    window.resize(1000, 800);
    window.SetDisplayMode(state.range(0) ? LBitmapWindow::DisplayResample : 0);
    window.show();
    for (auto _ : state) {
        window.SetBitmap(bitmap);
        for (int i = 0; i < kRepaints; ++i)
            window.viewport()->repaint();
    }
}
BENCHMARK(BM_PaneRepaints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QPainterPrescaled(benchmark::State& state) {
    EnsureApplication();
    QImage target(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage scaled = CameraImage().scaled(1000, 800, Qt::KeepAspectRatio,
                                                   state.range(0) ? Qt::SmoothTransformation
                                                                  : Qt::FastTransformation);
        for (int i = 0; i < kRepaints; ++i) {
            QPainter painter(&target);
            painter.fillRect(target.rect(), Qt::black);
            painter.drawImage((target.width() - scaled.width()) / 2,
                              (target.height() - scaled.height()) / 2, scaled);
        }
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_QPainterPrescaled)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
