// What showing a camera's photograph in the preview pane costs. A 24 MP (6000 x 4000) JPEG
// shown fitted in an image window of 1500 x 1000: with low-resolution previews on the
// decode is the quarter scale, off it is the full size. The baselines are the same file
// through djpeg, "-scale 1/4" and full, run as processes as a user would run them; the
// pane's figures include the histogram's count and, but for one case, the first paint of
// the image window, which fits the full-size decode to the window.
#include "BenchApplication.h"
#include "ImgBenchPhoto.h"
#include "ImgFixtures.h"
#include "TQEngine.h"
#include "TQFolder.h"
#include "TQProfile.h"
#include "TQWinEngine.h"
#include "dbwindow/ImgPreview.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr QSize WindowSize(1500, 1000);

// The program's settings and engines, and a database of two copies of the photograph: the
// pane does not load the shown file again, so the benchmark steps from one to the other.
struct SPreviewHost {
    SPreviewHost() {
        CTQProfile::SetFile(settings.filePath(u"Tavora4.conf"_qs));
        app.SetSettings(std::make_unique<CSettings>());
        app.GetImgEngine().Startup();
        const QString folder = dir.filePath(u"card"_qs);
        QDir().mkpath(folder);
        const QByteArray jpeg = fixtures::MakeJpeg(BenchPhoto());
        for (const QString& name : {u"IMG_0001.jpg"_qs, u"IMG_0002.jpg"_qs}) {
            paths.push_back(folder + u'/' + name);
            QFile file(paths.back());
            if (file.open(QIODevice::WriteOnly))
                file.write(jpeg);
        }
        info.Path = dir.filePath(u"photos.tqd4"_qs);
        CTQWinEngine engine;
        engine.SetImageEngine(&app.GetImgEngine());
        engine.Create(info, {}, QString());
        engine.ScanFolder(folder, {u"*.jpg"_qs}, {}, 0, nullptr, 0);
        engine.Close();
    }
    QApplication& qt = BenchApplication();
    QTemporaryDir settings;
    QTemporaryDir dir;
    CTavoraApp app;
    CTQEngine::STQCreateInfo info;
    std::vector<QString> paths;
};

// The pane over the database, its image window WindowSize.
struct SPreviewPane {
    explicit SPreviewPane(SPreviewHost& host) {
        document.m_WinEngine.Open(host.info);
        CTQWinEngine& engine = document.m_WinEngine;
        CTQFolder folder;
        engine.GetFolderProperties(QFileInfo(host.paths.front()).path(), folder);
        engine.GetFolderFiles(engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial()), files, false);
        window.resize(800, 700);
        preview.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &window, 1203);
        window.show();
        preview.LoadState(document.m_Workspace, &document);
        const QSize grow = WindowSize - preview.ImageWindow().viewport()->size();
        window.resize(window.size() + grow);
        preview.resize(preview.size() + grow);
    }
    ~SPreviewPane() { document.m_WinEngine.Close(); }
    CTavoraDoc document;
    std::vector<uint32_t> files;
    QWidget window;
    CImgPreview preview;
};

// Arguments: low-resolution previews (1 on), the sharpen level of the options (0 off), the
// first paint of the image window (1 timed, 0 left out: the show alone).
void BM_PreviewShowsCameraJpeg(benchmark::State& state) {
    SPreviewHost& host = BenchObject<SPreviewHost>();
    SSettingsData& settings = host.app.GetSettings()->Data;
    settings.SlideShow.lowResolution = state.range(0) != 0;
    settings.DisplaySharpening = int32_t(state.range(1));
    settings.CacheAlwaysUse = false;
    const bool paint = state.range(2) != 0;
    SPreviewPane pane(host);
    if (pane.files.size() != 2 || pane.preview.ImageWindow().viewport()->size() != WindowSize) {
        state.SkipWithError("no database or the window is not 1500 x 1000");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        pane.preview.SetImage(pane.files[next], true);
        pane.preview.OnTimer(CImgPreview::ShowTimer);
        if (paint)
            pane.preview.ImageWindow().viewport()->repaint();
        next ^= 1;
        if (!pane.preview.IsLoaded()) {
            state.SkipWithError("the photograph was not shown");
            return;
        }
    }
    const LBitmap& shown = pane.preview.ImageWindow().Bitmap();
    state.SetLabel(u"%1 x %2 decoded"_qs.arg(shown.GetWidth()).arg(shown.GetHeight()).toStdString());
}
BENCHMARK(BM_PreviewShowsCameraJpeg)
    ->ArgNames({"lowres", "sharpen", "paint"})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->Args({1, 5, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// CPU seconds of the finished child processes, for comparing on a loaded machine.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Argument: the scale's denominator (4 for "-scale 1/4", 1 for the full size).
void BM_DjpegCameraJpeg(benchmark::State& state) {
    const SPreviewHost& host = BenchObject<SPreviewHost>();
    QStringList arguments;
    if (state.range(0) != 1)
        arguments << u"-scale"_qs << u"1/%1"_qs.arg(state.range(0));
    arguments << host.paths.front();
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        QProcess djpeg;
        djpeg.setStandardOutputFile(QProcess::nullDevice());
        djpeg.start(u"djpeg"_qs, arguments);
        if (!djpeg.waitForFinished(60000) || djpeg.exitCode() != 0) {
            state.SkipWithError("djpeg failed or is not installed");
            return;
        }
    }
    state.counters["tool_cpu_ms"] =
        benchmark::Counter((ChildCpuSeconds() - before) * 1000 / double(state.iterations()));
}
BENCHMARK(BM_DjpegCameraJpeg)->ArgName("scale")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
