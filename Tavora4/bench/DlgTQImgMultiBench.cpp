// One preview cycle of each multi-value filter kind (the dialog's request, its filter on
// the result pane and the pane's reload) against the filter alone on a copy of the same
// pane bitmap.
#include "BenchApplication.h"
#include "LBitmap.h"
#include "imageeditor/DlgTQImgMulti.h"
#include "imageeditor/TQImgMultiFilter.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A 400 x 300 picture of gradients and squares.
const LBitmap& PaneSource() {
    static const LBitmap source = [] {
        QImage image(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                image.setPixel(x, y, (x / 40 + y / 40) % 3 == 0 ? qRgb(200, 40, 60) : qRgb(x * 255 / 399, y * 255 / 299, 128));
        LBitmap bitmap;
        bitmap.SetImage(image);
        return bitmap;
    }();
    return source;
}

// The dialog of a kind, shown, with a preview large enough for the whole 400 x 300 pane.
std::unique_ptr<CDlgTQImgMulti> ShownDialog(int kind) {
    BenchApplication();
    auto dialog = std::make_unique<CDlgTQImgMulti>(PaneSource());
    // Start values that every kind's range holds and that change the pixels.
    STQImgMultiParams params;
    params.kind = kind;
    params.value1 = params.value2 = params.value3 = 5;
    dialog->SetParams(params);
    dialog->show();
    QCoreApplication::processEvents();
    dialog->GetPreview().resize(420, 640);
    dialog->GetPreview().Zoom(CTQPreview::ZoomFit);
    QCoreApplication::processEvents();
    return dialog;
}

void FireTimer(QTimer& timer) {
    QTimerEvent tick(timer.timerId());
    QCoreApplication::sendEvent(&timer, &tick);
}

void BM_MultiPreviewCycle(benchmark::State& state) {
    const auto dialog = ShownDialog(int(state.range(0)));
    CTQPreview& preview = dialog->GetPreview();
    for (auto _ : state) {
        preview.RequestUpdate();
        FireTimer(preview.GetUpdateTimer());
        benchmark::DoNotOptimize(preview.GetResultPane().Bitmap().Image().constBits());
    }
    state.counters["pane_width"] = preview.GetResultPane().Bitmap().GetWidth();
}

void BM_MultiFilterAlone(benchmark::State& state) {
    const int kind = int(state.range(0));
    const auto dialog = ShownDialog(kind);
    STQImgMultiParams params;
    dialog->GetValues(params);
    // The picture at the size of the pane the preview cycle filters.
    CTQPreview& preview = dialog->GetPreview();
    preview.RequestUpdate();
    FireTimer(preview.GetUpdateTimer());
    LBitmap pane = PaneSource();
    pane.Size(preview.GetResultPane().Bitmap().GetWidth(), preview.GetResultPane().Bitmap().GetHeight(),
              LBitmap::SizeResample);
    const double scale = preview.GetScale();
    for (auto _ : state) {
        LBitmap bitmap = pane;
        TQImgMultiFilter::Apply(bitmap, kind, {params.value1, params.value2, params.value3}, scale);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    state.counters["pane_width"] = pane.GetWidth();
}

BENCHMARK(BM_MultiPreviewCycle)->DenseRange(1, 18)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MultiFilterAlone)->DenseRange(1, 18)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
