// The result window's dual image view. A pane's load of a 24-megapixel JPEG for an
// 800 x 600 view (checks, the decode reduced in the DCT, showing it in the pane), against
// Qt's image reader decoding the same file scaled to the same size. And stepping through
// 1,000 originals with every request made before the deferral timer fires, the timer then
// fired by the benchmark: the time of each step (the request and the event loop turn that
// paints the view) at the median and the 99th percentile, and the loads per pass, with the
// preview on against the same stepping, pass for pass, with the preview (the view's
// loading) switched off.
#include "BenchApplication.h"
#include "GradientImage.h"
#include "ImgFixtures.h"
#include "TQCmdUI.h"
#include "TQFileDescriptor.h"
#include "match/DualImageView.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr QSize k24MP(6000, 4000);
constexpr QSize kView(800, 600);
constexpr int kOriginals = 1000;
constexpr QSize kOriginal(320, 240);

QString WriteJpeg(const QString& path, const QImage& image) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fixtures::MakeJpeg(image)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Two large photos loaded in turn, so that every load is of another file than the pane
// shows; the originals to step through.
struct SFiles {
    SFiles() {
        for (int i = 0; i < 2; ++i)
            large.push_back(WriteJpeg(folder.filePath(u"large%1.jpg"_qs.arg(i)), Gradient(k24MP.width(), k24MP.height())));
        for (int i = 0; i < kOriginals; ++i)
            originals.emplace_back(
                0, 0, CTQURI(WriteJpeg(folder.filePath(u"original%1.jpg"_qs.arg(i)), Gradient(kOriginal.width(), kOriginal.height())), false));
    }
    static SFiles& Instance() { return BenchObject<SFiles>(); }

    QTemporaryDir folder;
    std::vector<QString> large;
    std::vector<STQFileDescriptor> originals;
};

// The view with its load step open to the benchmark, counting its file decodes.
class BenchDualImageView : public CDualImageView {
public:
    using CDualImageView::LoadPane;
    mutable int loads = 0;

protected:
    bool LoadFileImage(const CTQImgEngine::SLoadFileInfo& info, LBitmap& bitmap) const override {
        ++loads;
        return CDualImageView::LoadFileImage(info, bitmap);
    }
};

// The program with its settings and fonts, one for every view of the run.
struct SProgram {
    SProgram() {
        app.SetSettings(std::make_unique<CSettings>());
        app.GetResourceCache().Load();
    }
    static SProgram& Instance() { return BenchObject<SProgram>(); }

    QApplication& qt = BenchApplication();
    CTavoraApp app;
};

// The view alone in its tab, shown off screen.
struct SViewHost {
    SViewHost() {
        tab.resize(kView);
        view.setParent(&tab);
        view.setGeometry(QRect(QPoint(0, 0), kView));
        view.SetViewMode(IDualImageView::SingleImage);
        tab.show();
        QCoreApplication::processEvents();
    }
    // Fires the original's deferral timer as its expiry would.
    void FireLeftTimer() {
        QTimer& timer = view.GetTimer(0);
        if (!timer.isActive())
            return;
        timer.stop();
        QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
    }

    SProgram& program = SProgram::Instance();
    QWidget tab;
    BenchDualImageView view;
};

void BM_DualViewLoadPane(benchmark::State& state) {
    const SFiles& files = SFiles::Instance();
    SViewHost host;
    size_t turn = 0;
    for (auto _ : state) {
        host.view.SetLeftFile(STQFileDescriptor(0, 0, CTQURI(files.large[turn++ % 2], false)));
        host.view.GetTimer(0).stop();
        host.view.LoadPane(0);
        benchmark::DoNotOptimize(host.view.GetPane(0).HasImage());
    }
    if (host.view.loads != int(state.iterations()) || !host.view.GetPane(0).HasImage())
        state.SkipWithError("a load did not show its file");
}
BENCHMARK(BM_DualViewLoadPane)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_QImageReaderScaled(benchmark::State& state) {
    const SFiles& files = SFiles::Instance();
    size_t turn = 0;
    for (auto _ : state) {
        QImageReader reader(files.large[turn++ % 2]);
        reader.setScaledSize(reader.size().scaled(kView, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("the reader failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QImageReaderScaled)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty())
        return 0;
    const auto at = values.begin() + std::ptrdiff_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// One view stepping with its preview on and one with it off, their passes taking turns so
// that both meet the same load of the machine.
struct SStepper {
    explicit SStepper(bool preview) {
        if (preview != host.view.IsPreviewOn())
            host.view.OnCmdMsg(CDualImageView::IdTogglePreview, CN_COMMAND, nullptr);
        host.FireLeftTimer();
        host.view.loads = 0;
    }
    // One frame: the work, then the event loop's turn that paints the view.
    template <class Work>
    void Frame(Work&& work) {
        clock.start();
        work();
        host.view.update();
        QCoreApplication::processEvents();
        frames.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    // Every other pass steps back, so that each pass ends on a file the pane does not show.
    void Pass(const std::vector<STQFileDescriptor>& originals) {
        for (int i = 0; i < kOriginals; ++i) {
            const STQFileDescriptor& original = originals[size_t(backwards ? kOriginals - 1 - i : i)];
            Frame([&] { host.view.SetLeftFile(original); });
        }
        Frame([&] { host.FireLeftTimer(); });
        backwards = !backwards;
    }

    SViewHost host;
    std::vector<double> frames;
    QElapsedTimer clock;
    bool backwards = false;
};

void BM_DualViewStepOriginals(benchmark::State& state) {
    const SFiles& files = SFiles::Instance();
    SStepper on(true);
    SStepper off(false);
    for (auto _ : state) {
        on.Pass(files.originals);
        off.Pass(files.originals);
    }
    const double passes = double(state.iterations());
    state.counters["loads_per_pass"] = double(on.host.view.loads) / passes;
    state.counters["loads_per_pass_off"] = double(off.host.view.loads) / passes;
    state.counters["median_frame_us"] = Percentile(on.frames, 0.5);
    state.counters["median_frame_us_off"] = Percentile(off.frames, 0.5);
    const double p99 = Percentile(on.frames, 0.99);
    const double p99Off = Percentile(off.frames, 0.99);
    state.counters["p99_frame_us"] = p99;
    state.counters["p99_frame_us_off"] = p99Off;
    state.counters["p99_ratio"] = p99Off > 0 ? p99 / p99Off : 0;
}
BENCHMARK(BM_DualViewStepOriginals)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
