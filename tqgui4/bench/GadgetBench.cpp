// The gadgets' cost: the histogram gadget counting a 50-megapixel image against the image
// object's histogram alone, and a repaint of a 1600 x 1000 view at zoom 1 with the
// navigator, the histogram and the text overlay shown against one without them.
#include "BenchApplication.h"
#include "KSBlob.h"
#include "KSPIP.h"
#include "KSPIPWnd.h"
#include "KSPIPWndGadget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;
constexpr int kImageWidth = 8660;
constexpr int kImageHeight = 5774;

// One shown view over a 50-megapixel image for the whole run.
struct SGadgetBench {
    SGadgetBench() {
        EnsureApplication();
        KSPIP image;
        image.Create(kImageWidth, kImageHeight, 24, RGB(90, 120, 150));
        view = std::make_unique<KSPIPWnd>();
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->Create(0, {0, 0, kViewWidth, kViewHeight}, nullptr, 1);
        view->SetScaleMode(KSPIPWnd::ScaleCentre | KSPIPWnd::ScaleNoScrollBars);
        view->show();
        QCoreApplication::processEvents();
        view->LoadImage(&image, false);
        view->SetScale(1.0, false, false);
        view->ScrollPos(2000, 1500, false, false);
    }
    static SGadgetBench& Instance() {
        return BenchObject<SGadgetBench>();
    }
    // Bit 0 the navigator, bit 1 the histogram, bit 2 the text overlay.
    void ShowGadgets(int which) {
        view->SetShowNavigator(which & 1 ? KSPIPWnd::GadgetBottomRight : KSPIPWnd::GadgetHidden);
        view->SetShowHistogram(which & 2 ? KSPIPWnd::GadgetBottomLeft : KSPIPWnd::GadgetHidden);
        view->SetShowTextOverlay(which & 4);
        view->LayoutGadgets(true);
        view->viewport()->repaint();
    }

    std::unique_ptr<KSPIPWnd> view;
};

void BM_HistogramGadgetUpdate(benchmark::State& state) {
    SGadgetBench& bench = SGadgetBench::Instance();
    bench.ShowGadgets(7);
    KSPIPWndGadget* histogram = bench.view->Gadget(101);
    for (auto _ : state)
        histogram->Update();
}

void BM_ImageHistogramAlone(benchmark::State& state) {
    SGadgetBench& bench = SGadgetBench::Instance();
    bench.ShowGadgets(7);
    KSBlob red, green, blue, luminance;
    for (auto _ : state)
        bench.view->PIP()->GetImageHistogram(red, green, blue, &luminance);
}

// The gadgets shown, as ShowGadgets takes them: 0 none, 7 all three.
void BM_ViewRepaintWithGadgets(benchmark::State& state) {
    SGadgetBench& bench = SGadgetBench::Instance();
    bench.ShowGadgets(int(state.range(0)));
    for (auto _ : state)
        bench.view->viewport()->repaint();
}

} // namespace

BENCHMARK(BM_HistogramGadgetUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageHistogramAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintWithGadgets)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);
