// A 24-megapixel picture scrolled 1,000 steps with a repaint after each, at 25, 100 and
// 400 %: the bare bitmap window against the window set up as the image editor sets it up
// (background pattern, region outline, centring), without and with a freehand region of
// 10,000 points. The counter p99_ms is the 99th percentile of the frame times. And the
// inversion of a region over that picture against a plain loop that flips a 1-bit mask.
#include "BenchApplication.h"
#include "LBitmapWindow.h"

#include <QImage>
#include <QPolygon>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kSteps = 1000;
constexpr int kOutlinePoints = 10000;
const QSize kPane(1000, 800);
const QSize kPicture(6000, 4000);

const LBitmap& Picture() {
    static const LBitmap bitmap = [] {
        QImage image(kPicture, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        LBitmap made;
        made.SetImage(image);
        return made;
    }();
    return bitmap;
}

// A wavy closed line round the middle of the picture.
QPolygon Freehand() {
    QPolygon points;
    for (int i = 0; i < kOutlinePoints; ++i) {
        const double angle = 2 * M_PI * i / kOutlinePoints;
        const double radius = 1500 + 200 * std::sin(angle * 40);
        points << QPoint(3000 + int(radius * std::cos(angle)), 2000 + int(radius * std::sin(angle)));
    }
    return points;
}

enum EWindow { Bare = 0, Editor = 1, EditorWithRegion = 2 };

void SetUp(LBitmapWindow& window, int kind) {
    window.resize(kPane);
    window.SetBitmap(Picture());
    if (kind == Bare)
        return;
    window.EnablePatternDrawing(true);
    window.SetPatternStyle(LBitmapWindow::PatternChecker);
    window.SetPatternColors(Qt::white, QColor(192, 192, 192));
    window.SetRgnFrameType(LBitmapWindow::RgnFrameMoving);
    window.EnableCenterOnZoom(true);
    window.SetToolType(LBitmapWindow::ToolRegion);
    if (kind == EditorWithRegion) {
        LBitmapRgn rgn;
        rgn.SetPolygon(kPicture, Freehand(), LBitmapRgn::ShapeFreehand);
        window.SetRgn(rgn);
    }
}

// Args: the window kind, the zoom.
void BM_ScrollStepsWithRepaint(benchmark::State& state) {
    EnsureApplication();
    LBitmapWindow window;
    SetUp(window, int(state.range(0)));
    window.SetZoom(int(state.range(1)));
    window.show();
    QApplication::processEvents();
    QImage target(window.viewport()->size(), QImage::Format_RGB32);
    window.viewport()->render(&target);
    const QSize range = window.DisplayRect().size() - window.viewport()->size();
    std::vector<double> frames;
    frames.reserve(kSteps);
    for (auto _ : state) {
        frames.clear();
        for (int step = 0; step < kSteps; ++step) {
            const int x = std::max(1, range.width()) * step / kSteps;
            const int y = std::max(1, range.height()) * step / kSteps;
            const auto start = std::chrono::steady_clock::now();
            window.SetScrollPosition({x, y});
            window.viewport()->render(&target);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(target.bits());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["p99_ms"] = frames[size_t(frames.size() * 99 / 100)];
}
BENCHMARK(BM_ScrollStepsWithRepaint)
    ->ArgsProduct({{Bare, Editor, EditorWithRegion}, {25, 100, 400}})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_InvertSelection(benchmark::State& state) {
    EnsureApplication();
    LBitmapWindow window;
    window.SetBitmap(Picture());
    LBitmapRgn rgn;
    rgn.SetEllipse(kPicture, QRect(1000, 1000, 3000, 2000));
    window.SetRgn(rgn);
    const QRect whole(QPoint(0, 0), kPicture);
    for (auto _ : state) {
        window.XorRgnRect(whole);
        benchmark::DoNotOptimize(window.HasRgn());
    }
}
BENCHMARK(BM_InvertSelection)->Unit(benchmark::kMillisecond);

void BM_FlipOneBitMask(benchmark::State& state) {
    QImage mask(kPicture, QImage::Format_Mono);
    mask.fill(0);
    for (auto _ : state) {
        for (int y = 0; y < mask.height(); ++y) {
            uchar* row = mask.scanLine(y);
            for (qsizetype i = 0, n = (mask.width() + 7) / 8; i < n; ++i)
                row[i] = uchar(~row[i]);
        }
        benchmark::DoNotOptimize(mask.constBits());
    }
}
BENCHMARK(BM_FlipOneBitMask)->Unit(benchmark::kMillisecond);

} // namespace
