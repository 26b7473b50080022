// Loading a 24-megapixel JPEG into the image view with PreviewFirst, from LoadImage to
// the preview's code 11 and to the full image's, against the background loader alone on
// the same file; and repainting the view with the crop frame's overlay against without,
// at one zoom.
#include "BenchApplication.h"
#include "KSPILoaderDelegate.h"
#include "KSPILoaderEvent.h"
#include "KSPIP.h"
#include "KSPIPWnd.h"
#include "KSPlugInManager.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kImageWidth = 6000;
constexpr int kImageHeight = 4000;

// A photo-sized image with structure in every pixel, so the codec has work to do.
QImage Photo() {
    QImage photo(kImageWidth, kImageHeight, QImage::Format_RGB32);
    for (int y = 0; y < kImageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < kImageWidth; ++x)
            row[x] = qRgb(x * 255 / kImageWidth, y * 255 / kImageHeight, (x ^ y) & 0xFF);
    }
    return photo;
}

// The JPEG and a started plug-in host for the whole run.
struct SFiles {
    SFiles() {
        EnsureApplication();
        const QString plugins = folder.path() + u"/plugins/"_qs;
        QDir().mkpath(plugins);
        QFile config(plugins + u"kspiconfig.xml"_qs);
        config.open(QIODevice::WriteOnly);
        config.write("<?xml version=\"1.0\"?>\n<kspiconfig>\n<formats>\n<format id=\"JPEG\" "
                     "name=\"JPEG files\"><extensions><ext>.jpg</ext></extensions><capabilities>"
                     "<c>read</c></capabilities></format>\n</formats>\n</kspiconfig>\n");
        config.close();
        KSPlugInManager::Instance().Startup(nullptr, plugins);
        photo.Load(Photo());
        jpeg = folder.path() + u"/photo.jpg"_qs;
        photo.Save(jpeg, KSPIP::eJPEG, false, 90);
    }
    static SFiles& Instance() {
        return BenchObject<SFiles>();
    }

    QTemporaryDir folder;
    KSPIP photo;
    QString jpeg;
};

// The view's host: counts the view's code 11.
class Host : public QWidget {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == KSPIPWnd::m_RegMsg && message->WParam() == KSPIPWnd::MsgImageLoaded)
            ++loaded;
        return true;
    }
    int loaded = 0;
};

// One load per iteration; the time until the count'th code 11 is what is measured.
void BM_ViewLoadToImageLoaded(benchmark::State& state) {
    SFiles& files = SFiles::Instance();
    const int wanted = int(state.range(0));
    Host host;
    host.resize(1600, 1000);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    KSPIPWnd view;
    view.Create(WS_CHILD | WS_VISIBLE, {0, 0, 1600, 1000}, &host, 1);
    KSPIPWnd::SConfig config = view.Config();
    config.PreviewFirst = true;
    view.SetConfig(config);
    host.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        host.loaded = 0;
        QElapsedTimer clock;
        clock.start();
        view.LoadImage(files.jpeg, 0, false);
        while (host.loaded < wanted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The full pass of a preview that was asked for alone is not measured.
        while (view.Loader()->IsProcessing() || host.loaded < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The loader's owner: notes the end of a load.
class LoaderOwner : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSPILoaderEvent::EventType())
            return QObject::event(e);
        if (static_cast<KSPILoaderEvent*>(e)->Message() == KSPILoaderDelegate::Finished)
            finished = true;
        return true;
    }
    bool finished = false;
};

void BM_LoaderAlone(benchmark::State& state) {
    SFiles& files = SFiles::Instance();
    LoaderOwner owner;
    KSPILoaderDelegate loader(nullptr, &owner);
    loader.BeginInvoke(KSDelegate::PriorityIdle);
    KSPIP image;
    for (auto _ : state) {
        owner.finished = false;
        QElapsedTimer clock;
        clock.start();
        loader.EnqueueFile(files.jpeg, 0, 1);
        while (!owner.finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        loader.GetFile(&image, true);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    loader.KillAndWait(60000);
}

// A repaint of the whole view at zoom 0.25, with the crop tool's frame and overlay (1)
// or with the hand (0).
void BM_ViewRepaintCrop(benchmark::State& state) {
    SFiles& files = SFiles::Instance();
    KSPIPWnd view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.Create(0, {0, 0, 1600, 1000}, nullptr, 1);
    view.show();
    QCoreApplication::processEvents();
    view.LoadImage(&files.photo, false);
    view.SetScale(0.25, false, false);
    view.UpdateRenderPipeline(false);
    view.SetTool(state.range(0) ? KSPIPWnd::ToolCrop : KSPIPWnd::ToolHand);
    view.viewport()->repaint();
    for (auto _ : state)
        view.viewport()->repaint();
}

} // namespace

BENCHMARK(BM_ViewLoadToImageLoaded)->Arg(1)->Arg(2)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderAlone)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaintCrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
