// A paint of a ribbon of 29 items (its background and every item's cell blended from the
// strip) against 29 plain drawImage calls of the same cells onto the same target.
#include "BenchApplication.h"
#include "KSRibbon.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr int kItems = 29;
constexpr int kCell = 32;
// Cells start 34 pixels apart, the 32 of a cell and a gap of 2, so the plain loop draws cell 3 at
// x = 2 + 3 * 34 = 104.
constexpr int kStep = kCell + 2;

// One column per item and four bands of cells down. The fills cover the whole strip, which a new
// QImage leaves undefined. The hue stays within its range (28 * 12 = 336, below 360), and the
// alpha of 220 makes the cells need blending.
QImage StripImage() {
    QImage strip(kItems * kCell, 4 * kCell, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&strip);
    for (int c = 0; c < kItems; ++c) {
        for (int band = 0; band < 4; ++band)
            painter.fillRect(c * kCell, band * kCell, kCell, kCell,
                             QColor::fromHsv(c * 12, 200, 80 + band * 40, 220));
    }
    return strip;
}

// Holds all the cells with a border of 2: 29 * 34 + 4 = 990 pixels wide and 36 high.
QImage Target() {
    QImage target(kItems * kStep + 4, kCell + 4, QImage::Format_RGB32);
    target.fill(Qt::black);
    return target;
}

void BM_RibbonPaint29(benchmark::State& state) {
    EnsureApplication();
    KSRibbon ribbon(1, nullptr, nullptr, nullptr);
    KSPIP strip;
    strip.Load(StripImage());
    ribbon.SetItemImage(&strip, CSize{kCell, kCell});
    for (int i = 0; i < kItems; ++i) {
        KSRibbon::SItem item;
        item.Image = i;
        item.CommandID = uint32_t(1000 + i);
        ribbon.AddItem(item);
    }
    QImage target = Target();
    ribbon.SetRect(CRect{0, 0, target.width(), target.height()});
    ribbon.Show(true);
    QPainter painter(&target);
    for (auto _ : state) {
        ribbon.Paint(&painter);
        // Makes the compiler count the painted pixels as used, so the writes stay in the loop.
        benchmark::ClobberMemory();
    }
}

void BM_DrawImage29(benchmark::State& state) {
    EnsureApplication();
    const QImage strip = StripImage();
    QImage target = Target();
    // Opened once before the loop, as in the ribbon's case, so neither figure holds the cost of
    // starting a painter.
    QPainter painter(&target);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i)
            painter.drawImage(QPoint(2 + i * kStep, 2), strip, QRect(i * kCell, 0, kCell, kCell));
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_RibbonPaint29)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawImage29)->Unit(benchmark::kMicrosecond);
