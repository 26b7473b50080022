// Opening a database of 1,000,000 files as a document, to the first turn of the event loop
// after it, against the document engine's own open of it; and the document's close against
// the engine's. What the document adds (its support objects, the stored layout, the views,
// the recent list, the image engine's restart) must stay small beside the engine's work;
// the close adds one write of the stored layout, timed alone for comparison.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "TQMemFile.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TQView.h"
#include "shell/TQWorkspace.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;

// The database, made once and opened once more, so that every timed open finds its
// filters, persistent data and stored layout.
const CTQEngine::STQCreateInfo& BenchDatabase() {
    static QTemporaryDir dir;
    static const CTQEngine::STQCreateInfo info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder);
    return info;
}

// The application with its settings and the database template, its frames kept hidden.
struct DocumentHost {
    DocumentHost() {
        app.SetSettings(std::make_unique<CSettings>());
        auto made = std::make_unique<TQMultiDocTemplate>(
            129, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
            [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<TQView>(); });
        databases = made.get();
        app.AddDocTemplate(std::move(made));
    }
    static void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The application object needs Qt's first.
    QApplication& qt = BenchApplication();
    CTavoraApp app;
    TQMultiDocTemplate* databases = nullptr;
};

void BM_DocumentOpen1M(benchmark::State& state) {
    const CTQEngine::STQCreateInfo& info = BenchDatabase();
    DocumentHost host;
    for (auto _ : state) {
        TQDocument* document = host.databases->OpenDocumentFile(info.Path, false);
        QCoreApplication::processEvents();
        if (!document) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        document->OnCloseDocument();
        DocumentHost::Settle();
        state.ResumeTiming();
    }
    state.counters["files"] = double(Folders) * FilesPerFolder;
}
BENCHMARK(BM_DocumentOpen1M)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// A fresh engine each time, as each document has its own: its open, and its close with its
// end, which frees the catalog it loaded.
void BM_WinEngineOpen1M(benchmark::State& state) {
    const CTQEngine::STQCreateInfo& info = BenchDatabase();
    for (auto _ : state) {
        auto engine = std::make_unique<CTQWinEngine>();
        if (engine->Open(info) != 10001) {
            state.SkipWithError("open failed");
            break;
        }
        state.PauseTiming();
        engine->Close();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = double(Folders) * FilesPerFolder;
}
BENCHMARK(BM_WinEngineOpen1M)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_DocumentClose1M(benchmark::State& state) {
    const CTQEngine::STQCreateInfo& info = BenchDatabase();
    DocumentHost host;
    for (auto _ : state) {
        state.PauseTiming();
        TQDocument* document = host.databases->OpenDocumentFile(info.Path, false);
        if (!document) {
            state.SkipWithError("open failed");
            break;
        }
        state.ResumeTiming();
        document->OnCloseDocument();
        DocumentHost::Settle();
    }
}
BENCHMARK(BM_DocumentClose1M)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_WinEngineClose1M(benchmark::State& state) {
    const CTQEngine::STQCreateInfo& info = BenchDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<CTQWinEngine>();
        if (engine->Open(info) != 10001) {
            state.SkipWithError("open failed");
            break;
        }
        state.ResumeTiming();
        engine->Close();
        engine.reset();
    }
}
BENCHMARK(BM_WinEngineClose1M)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The one write the document's close adds to the engine's: the layout as setting 106.
void BM_StoreLayout1M(benchmark::State& state) {
    const CTQEngine::STQCreateInfo& info = BenchDatabase();
    CTQWinEngine engine;
    if (engine.Open(info) != 10001) {
        state.SkipWithError("open failed");
        return;
    }
    CTQWorkspace workspace;
    workspace.m_strDatabase = info.Path;
    for (auto _ : state) {
        CTQMemFile mem(false, 8192, 4096);
        workspace.StoreToMemFile(mem);
        benchmark::DoNotOptimize(engine.SetSetting(106, mem, false));
    }
    engine.Close();
}
BENCHMARK(BM_StoreLayout1M)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
