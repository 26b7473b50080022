// The image editor's before-and-after preview rebuilt from a camera-sized source into a
// small pane, against Qt's smooth scaling of the same source to the same size; and the
// editor view showing a new camera-sized bitmap with its first paint, against the bare
// bitmap window taking it and painting.
#include "BenchApplication.h"
#include "KSWindowMessageEvent.h"
#include "LBitmapWindow.h"
#include "imageeditor/TQImageView.h"
#include "imageeditor/TQPreview.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr QSize k24MP(6000, 4000);
constexpr QSize kPane(400, 300);

LBitmap MakePhoto(int shift) {
    QImage image(k24MP, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x * 255 / image.width(), y * 255 / image.height(), ((x + shift) ^ y) & 0xFF);
    }
    LBitmap made;
    made.SetImage(image);
    return made;
}

const LBitmap& Photo() {
    static const LBitmap bitmap = MakePhoto(0);
    return bitmap;
}

// Two photos shown in turn, so that every paint draws a new bitmap.
const LBitmap& PhotoOf(int64_t round) {
    static const LBitmap other = MakePhoto(7);
    return round % 2 ? other : Photo();
}

// The dialog around the preview: its operation leaves the result as it is.
class TrivialOwner : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType())
            return true;
        return QWidget::event(event);
    }
};

void BM_PreviewRebuild(benchmark::State& state) {
    BenchApplication();
    TrivialOwner owner;
    owner.resize(kPane);
    CTQPreview preview;
    preview.SetSource(Photo());
    preview.SetLayout(CTQPreview::LayoutResultOnly);
    preview.Create(&owner, QRect(QPoint(0, 0), kPane), 1, QStringLiteral("Preview"));
    for (auto _ : state) {
        preview.Zoom(CTQPreview::ZoomFit);
        benchmark::DoNotOptimize(preview.GetResultPane().Bitmap().Image().constBits());
    }
}
BENCHMARK(BM_PreviewRebuild)->Iterations(1000)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_QImageSmoothScaled(benchmark::State& state) {
    const QImage& source = Photo().Image();
    for (auto _ : state) {
        QImage scaled = source.scaled(kPane, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QImageSmoothScaled)->Iterations(1000)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

constexpr QSize kWindow(1200, 900);

void BM_ImageViewShowBitmap(benchmark::State& state) {
    BenchApplication();
    CTQImageView view;
    view.resize(kWindow);
    view.show();
    int64_t round = 0;
    for (auto _ : state) {
        view.ShowNewBitmap(PhotoOf(round++), 100);
        benchmark::DoNotOptimize(view.GetImageWindow().viewport()->grab());
    }
}
BENCHMARK(BM_ImageViewShowBitmap)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_BitmapWindowSetBitmap(benchmark::State& state) {
    BenchApplication();
    LBitmapWindow window;
    window.resize(kWindow);
    window.SetZoom(100);
    window.show();
    int64_t round = 0;
    for (auto _ : state) {
        window.SetBitmap(PhotoOf(round++));
        benchmark::DoNotOptimize(window.viewport()->grab());
    }
}
BENCHMARK(BM_BitmapWindowSetBitmap)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
