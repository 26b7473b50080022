// What the thumbnail options dialog costs on a 1,000,000-file catalog. Opening it (the
// engine's statistics read once, the controls filled) against a plain count of the file
// table; then 100 quality slider steps in a dialog opened on the catalog against the same
// steps in one opened without an engine: the estimate reads no statistics per step.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "TQSQLite.h"
#include "TQWinEngine.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/DlgThumbOptions.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr int Steps = 100;

// The million-file catalog, opened once for every benchmark of the process, with the
// application the dialog's coach message and locale look for.
struct SCatalog {
    SCatalog() {
        app.SetSettings(std::make_unique<CSettings>());
        engine.Open(MakeBigCatalog(dir, Folders, FilesPerFolder));
    }
    QApplication& qt = BenchApplication();
    CTavoraApp app;
    QTemporaryDir dir;
    CTQWinEngine engine;
};

SCatalog& Catalog() {
    static SCatalog catalog;
    return catalog;
}

void BM_OptionsDialogOpened(benchmark::State& state) {
    CTQWinEngine& engine = Catalog().engine;
    STQThumbInfoNew info;
    for (auto _ : state) {
        CDlgThumbOptions dialog(&engine, info, nullptr);
        dialog.OnInitDialog();
        benchmark::DoNotOptimize(dialog.EstimateText());
    }
}
BENCHMARK(BM_OptionsDialogOpened)->Unit(benchmark::kMillisecond);

void BM_FileTableCounted(benchmark::State& state) {
    CTQSQLite* db = Catalog().engine.DB();
    int64_t files = 0;
    for (auto _ : state) {
        CTQSQLite::CStatement count(db);
        count.Prepare(u"SELECT count(*) FROM b4ttqc3"_qs);
        count.Step();
        files = count.GetInt(0);
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = double(files);
}
BENCHMARK(BM_FileTableCounted)->Unit(benchmark::kMillisecond);

void SliderSteps(benchmark::State& state, CTQWinEngine* engine) {
    STQThumbInfoNew info;
    CDlgThumbOptions dialog(engine, info, nullptr);
    dialog.OnInitDialog();
    QSlider& slider = *dialog.QualitySlider();
    for (auto _ : state)
        for (int step = 0; step < Steps; ++step)
            slider.setValue(CDlgThumbOptions::MinQuality + step % (CDlgThumbOptions::MaxQuality - CDlgThumbOptions::MinQuality));
}

void BM_SliderStepsWithEngine(benchmark::State& state) {
    SliderSteps(state, &Catalog().engine);
}
BENCHMARK(BM_SliderStepsWithEngine)->Unit(benchmark::kMicrosecond);

void BM_SliderStepsWithoutEngine(benchmark::State& state) {
    Catalog();
    SliderSteps(state, nullptr);
}
BENCHMARK(BM_SliderStepsWithoutEngine)->Unit(benchmark::kMicrosecond);

} // namespace
