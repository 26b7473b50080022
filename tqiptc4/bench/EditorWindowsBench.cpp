// The editors' shared windows against what they cannot avoid doing: SetProgress with the
// progress window up against bare event dispatching, and the thumbnail control's loads
// against the engine's own thumbnail read and decode.
#include "BenchWidgets.h"
#include "editors/common/BitmapControl.h"
#include "editors/common/DlgWaitModal.h"

#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

void BM_SetProgressWithWindow(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    // The window is created ahead of the loop, so that opening it is not counted.
    auto dialog = tqeditors::CreateWaitDialog(QStringLiteral("Writing"), 0, 100000, nullptr, true);
    int32_t position = 0;
    for (auto _ : state) {
        dialog->SetProgress(position);
        // Keeps the position between 0 and 99999, below the dialog's upper limit of 100000. With
        // 100,000 iterations the bar makes one sweep and goes back to 0 after the last call.
        position = (position + 1) % 100000;
    }
}
BENCHMARK(BM_SetProgressWithWindow)->Iterations(100000);

// The lowest of the three figures to compare: dispatching without the progress window.
void BM_BareProcessEvents(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    for (auto _ : state)
        QCoreApplication::processEvents();
}
BENCHMARK(BM_BareProcessEvents)->Iterations(100000);

// What dispatching costs by itself once the window is up, without a bar to move.
void BM_ProcessEventsWithWindowUp(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    // The loop does not use the dialog; the variable keeps the window up until the function ends.
    // What SetProgress costs beyond this bench is the price of moving the bar.
    auto dialog = tqeditors::CreateWaitDialog(QStringLiteral("Writing"), 0, 100000, nullptr, true);
    for (auto _ : state)
        QCoreApplication::processEvents();
}
BENCHMARK(BM_ProcessEventsWithWindowUp)->Iterations(100000);

// A database with one catalogued picture and its stored 160 x 120 thumbnail.
struct SThumbCatalog {
    // Each step needs the one before, and a failed one returns at once. oid is set at the very
    // end, so 0 tells the benches that the catalogue is not usable.
    SThumbCatalog() {
        // The engine is handed a pointer to images, which is declared ahead of it and therefore
        // outlives it.
        engine.SetImageEngine(&images);
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(QStringLiteral("bench.tqd4"));
        if (engine.Create(info, {}, QString()) != TQErr::Ok)
            return;
        CTQFolder folder;
        if (engine.AddFolder(CTQURI(dir.path(), true), folder) != TQErr::Ok)
            return;
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(qRgb(40, 120, 200));
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        picture.save(path, "PNG");
        CTQImageLoader loader(&images);
        CTQThumb thumb;
        // The loader first takes in the picture with a limit of 160, which brings 640 x 480 down
        // by four to 160 x 120; the || then lets the thumbnail be made only after a successful
        // load.
        if (loader.LoadImageForProcessing(path, nullptr, 160, false) != TQErr::Ok ||
            loader.Thumbnail(thumb, engine.GetThumbInfo(), engine.GetThumbOptions()) != TQErr::Ok)
            return;
        CTQCatFile file(0, QStringLiteral("picture.png"), folder.Oid());
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        // Through the base reference, the name AddFile is looked up in CTQEngine and not in
        // CTQWinEngine.
        CTQEngine& core = engine;
        if (core.AddFile(file, thumb, shape) == TQErr::Ok)
            oid = file.Oid();
    }
    ~SThumbCatalog() { engine.Close(); }

    QTemporaryDir dir;
    CTQImgEngine images;
    CTQWinEngine engine;
    uint32_t oid = 0;
};

// The first call builds the catalogue. The benches make it in their opening check, after
// WidgetsAvailable(), so the building is neither timed nor done without an application.
SThumbCatalog& Catalog() {
    static SThumbCatalog catalog;
    return catalog;
}

void BM_BitmapControlLoadImage(benchmark::State& state) {
    if (!WidgetsAvailable() || Catalog().oid == 0)
        return state.SkipWithError("no catalogue");
    tqeditors::CBitmapControl control(&Catalog().engine);
    // The 100 pixels match the 100 passed to ExtractThumb in the engine's bench, so both ask for
    // the same size.
    control.resize(100, 100);
    // The path is empty, so the OID is what names the picture. One control serves all iterations;
    // creating it is not timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(control.LoadImage(QString(), Catalog().oid));
}
BENCHMARK(BM_BitmapControlLoadImage)->Iterations(1000);

void BM_EngineGetAndExtractThumb(benchmark::State& state) {
    if (!WidgetsAvailable() || Catalog().oid == 0)
        return state.SkipWithError("no catalogue");
    CTQWinEngine& engine = Catalog().engine;
    for (auto _ : state) {
        // Thumbnail and image start empty in each iteration, so nothing read or decoded earlier is
        // reused.
        CTQThumb thumb;
        std::unique_ptr<QImage> image;
        engine.GetThumb(Catalog().oid, thumb);
        benchmark::DoNotOptimize(
            engine.ExtractThumb(thumb, image, 100, CTQWinEngine::SScaleInfo(), nullptr, true));
    }
}
BENCHMARK(BM_EngineGetAndExtractThumb)->Iterations(1000);

} // namespace
