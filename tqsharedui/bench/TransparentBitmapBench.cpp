// A 16 x 16 badge with a transparent colour drawn over a thumbnail, as the owner-drawn
// views draw their marks, against drawing a pixmap masked once beforehand.
#include "BenchApplication.h"
#include "TransparentBitmap.h"

#include <benchmark/benchmark.h>

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kDraws = 10000;
// Built with RGB because a COLORREF orders its bytes unlike the QRgb that fills the badge; both
// must name the same colour, or the background would be drawn too.
constexpr COLORREF kTeal = RGB(0, 128, 128);

// A red disc on teal.
QImage Badge() {
    QImage badge(16, 16, QImage::Format_RGB32);
    badge.fill(qRgb(0, 128, 128));
    // Antialiasing is off by default, so the disc's edge holds no mixed pixels and each pixel is
    // exactly red or teal.
    QPainter painter(&badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(1, 1, 14, 14);
    return badge;
}

void BM_DrawTransparentBitmap(benchmark::State& state) {
    EnsureApplication();
    const QImage badge = Badge();
    QImage target(256, 256, QImage::Format_RGB32);
    target.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&target);
        // Offsets below 240 keep the 16-pixel badge inside the 256-pixel target: 239 + 16 = 255.
        for (int i = 0; i < kDraws; ++i)
            DrawTransparentBitmap(&painter, badge, (i * 7) % 240, (i * 13) % 240, kTeal);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DrawTransparentBitmap)->Unit(benchmark::kMillisecond);

void BM_PreMaskedPixmap(benchmark::State& state) {
    EnsureApplication();
    const QImage badge = Badge();
    QPixmap pixmap = QPixmap::fromImage(badge);
    // The mask is made before the timed loop, so the loop pays only for the drawing.
    pixmap.setMask(QBitmap::fromImage(badge.createMaskFromColor(qRgb(0, 128, 128), Qt::MaskInColor)));
    QImage target(256, 256, QImage::Format_RGB32);
    target.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&target);
        for (int i = 0; i < kDraws; ++i)
            painter.drawPixmap((i * 7) % 240, (i * 13) % 240, pixmap);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_PreMaskedPixmap)->Unit(benchmark::kMillisecond);

} // namespace
