// A border mask on a camera-sized picture with a tiled fill image, against the same blend
// done with QPainter's composition modes (multiply, plus) over a texture brush.
#include "GradientImage.h"
#include "foundation/AddImageFrame.h"
#include "foundation/FrameOptions.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Border on each side, so the 6000 x 4000 photo ends up on a 6200 x 4200 canvas.
constexpr int kSpace = 100;

const QImage& Photo() {
    static const QImage image = Gradient(6000, 4000);
    return image;
}

// The fill is far smaller than the frame and has to repeat: 6200 / 97 and 4200 / 61 make about 64
// by 69 tiles.
SFrameOptions Options() {
    SFrameOptions options;
    options.MaskBitmap.SetImage(Gradient(640, 480));
    options.FillBitmap.SetImage(Gradient(97, 61));
    options.FillKind = SFrameOptions::KindImage;
    options.FillImageMode = SFrameOptions::ModeTile;
    options.HorizontalSpace = options.VerticalSpace = kSpace;
    return options;
}

void BM_AddImageFrame(benchmark::State& state) {
    SFrameOptions options = Options();
    for (auto _ : state) {
        LBitmap bitmap;
        bitmap.SetImage(Photo());
        benchmark::DoNotOptimize(AddImageFrame(bitmap, options));
    }
}
BENCHMARK(BM_AddImageFrame)->Unit(benchmark::kMillisecond);

void BM_QPainterComposition(benchmark::State& state) {
    const SFrameOptions options = Options();
    const QSize size(Photo().width() + 2 * kSpace, Photo().height() + 2 * kSpace);
    for (auto _ : state) {
        QImage mask = options.MaskBitmap.Image().convertToFormat(QImage::Format_RGB32).scaled(
            size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage canvas(size, QImage::Format_RGB32);
        // White is neutral under multiply, so in the border, where no photo is drawn, the canvas
        // takes the mask's own value.
        canvas.fill(Qt::white);
        QImage fill(size, QImage::Format_RGB32);
        {
            // The block ends this painter before another opens on the canvas, since a device takes
            // one active painter at a time.
            QPainter painter(&canvas);
            painter.drawImage(kSpace, kSpace, Photo());
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.drawImage(0, 0, mask);
        }
        // Inverting makes the two weights add up to 255, so the plus below does not saturate. With
        // mask 64, photo 200 and fill 100 a sample becomes 200 * 64 / 255 = 50 plus 100 * 191 /
        // 255 = 75, together 125.
        mask.invertPixels();
        {
            QPainter painter(&fill);
            painter.fillRect(fill.rect(), QBrush(options.FillBitmap.Image().convertToFormat(QImage::Format_RGB32)));
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.drawImage(0, 0, mask);
        }
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.drawImage(0, 0, fill);
        benchmark::DoNotOptimize(canvas.bits());
    }
}
BENCHMARK(BM_QPainterComposition)->Unit(benchmark::kMillisecond);

} // namespace
