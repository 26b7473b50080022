// What the database view's information page and caption bar cost on a 1,000,000-file
// catalog. Building and setting the database page (and building it alone) against the
// engine's statistics walk alone; the database node and then a folder selected in one turn of the event loop, 100
// times, against the folder shown alone (no page is built for a window hidden again); and
// 1,000 paints of the caption bar against a plain label with the same texts.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "TQGUIWinDefs.h"
#include "TQWinEngine.h"
#include "dbwindow/DBCaption.h"
#include "dbwindow/DBInfoWnd.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr int Selections = 100;
constexpr int Paints = 1000;

const QString Title = u"/photos/2024/Holidays/Summer at the coast"_qs;
const QString Subtitle = u"Folder"_qs;
const QString Description = u"Dunes, the lighthouse and the harbour at dusk. "_qs.repeated(4);

// The million-file catalog, opened once for every benchmark of the process.
struct SCatalog {
    SCatalog() { engine.Open(MakeBigCatalog(dir, Folders, FilesPerFolder)); }
    QTemporaryDir dir;
    CTQWinEngine engine;
};

CTQWinEngine& Engine() {
    static SCatalog catalog;
    return catalog.engine;
}

// The application with its settings and fonts, the information window on the catalog and
// a folder view beside it, shown off screen.
struct SPageHost {
    SPageHost() {
        app.SetSettings(std::make_unique<CSettings>());
        app.GetResourceCache().Load();
        host.resize(800, 600);
        info.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 800, 600}, &host, 1300);
        folder.setParent(&host);
        folder.setGeometry(0, 0, 800, 600);
        info.SetEngine(&Engine());
        host.show();
    }
    QApplication& qt = BenchApplication();
    CTavoraApp app;
    QWidget host;
    CDBInfoWnd info;
    QWidget folder;
};

void RunTurn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

void BM_StatisticsAlone(benchmark::State& state) {
    SPageHost host;
    CTQEngine::STQStats stats;
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine().GetStats(stats));
    state.counters["images"] = double(stats.Images);
}
BENCHMARK(BM_StatisticsAlone)->Unit(benchmark::kMillisecond);

void BM_DatabasePageBuiltAndSet(benchmark::State& state) {
    SPageHost host;
    host.folder.hide();
    host.info.show();
    for (auto _ : state)
        host.info.SetMode(0, 0);
}
BENCHMARK(BM_DatabasePageBuiltAndSet)->Unit(benchmark::kMillisecond);

// The page's text without handing it to the HTML window: the walk and the formatting.
void BM_DatabasePageBuiltOnly(benchmark::State& state) {
    SPageHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(host.info.BuildDatabasePage());
}
BENCHMARK(BM_DatabasePageBuiltOnly)->Unit(benchmark::kMillisecond);

void BM_FolderShownAlone(benchmark::State& state) {
    SPageHost host;
    host.info.hide();
    for (auto _ : state) {
        for (int i = 0; i < Selections; ++i) {
            host.folder.hide();
            host.folder.show();
            RunTurn();
        }
    }
}
BENCHMARK(BM_FolderShownAlone)->Unit(benchmark::kMicrosecond);

void BM_DatabaseNodeThenFolderInOneTurn(benchmark::State& state) {
    SPageHost host;
    host.info.hide();
    for (auto _ : state) {
        for (int i = 0; i < Selections; ++i) {
            host.folder.hide();
            host.info.SetMode(0, 0);
            host.info.show();
            host.info.hide();
            host.folder.show();
            RunTurn();
        }
    }
}
BENCHMARK(BM_DatabaseNodeThenFolderInOneTurn)->Unit(benchmark::kMicrosecond);

void PaintRepeatedly(benchmark::State& state, QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    for (auto _ : state)
        for (int i = 0; i < Paints; ++i)
            widget.render(&image);
}

void BM_CaptionPaint(benchmark::State& state) {
    SPageHost host;
    QWidget parent;
    CDBCaption caption;
    caption.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 800, 60}, &parent, 7);
    caption.SetTitle(Title);
    caption.SetSubtitle(Subtitle);
    caption.SetCountAndSize(12, 3 * 1'048'576);
    caption.SetDescription(Description);
    caption.resize(800, caption.GetHeight());
    PaintRepeatedly(state, caption);
}
BENCHMARK(BM_CaptionPaint)->Unit(benchmark::kMillisecond);

void BM_LabelPaint(benchmark::State& state) {
    SPageHost host;
    CDBCaption measure;
    measure.SetCountAndSize(12, 3 * 1'048'576);
    QLabel label(Title + u'\n' + Subtitle + u'\n' + measure.GetSizeText() + u'\n' + Description);
    label.setWordWrap(true);
    label.resize(800, 60);
    PaintRepeatedly(state, label);
}
BENCHMARK(BM_LabelPaint)->Unit(benchmark::kMillisecond);

} // namespace
