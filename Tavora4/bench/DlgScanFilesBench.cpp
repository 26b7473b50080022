// What the folder scan's window costs a scan. First the folder-scan benchmark's tree of
// photographs scanned into a new database with the window as the progress target, against
// the same scan with no target; each iteration runs both, in alternating order, and
// "ratio" is the window's scan time over the plain one's. Then 1,000,000 file messages
// (class 5, new files with their OIDs) sent to the window against the same sent to a
// receiver that only reads them; "ratio" again the window's time over the receiver's.
// Counters: the window's pumps per run.
#include "BenchApplication.h"
#include "BenchTarget.h"
#include "KSWindowMessageEvent.h"
#include "ScanPhotoTree.h"
#include "TQEngineNotification.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/DlgScanFiles.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr uint32_t kMessages = 1000000;
constexpr unsigned kWorkers = 16;

// The program's application, settings and main frame, as the window finds them.
struct SProgram {
    QTemporaryDir profile;
    std::unique_ptr<CTavoraApp> app;
    std::unique_ptr<CMainFrame> frame;
    SProgram() {
        BenchApplication();
        CTQProfile::SetFile(profile.filePath(QStringLiteral("Tavora4.conf")));
        app = std::make_unique<CTavoraApp>();
        app->SetSettings(std::make_unique<CSettings>());
        frame = std::make_unique<CMainFrame>();
        frame->LoadFrame();
        frame->CreateProgressBar();
        frame->show();
    }
    ~SProgram() {
        frame.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CTQProfile::SetFile(QString());
    }
};

// A new database over the image engine.
struct SDatabase {
    QTemporaryDir dir;
    CTQImgEngine images;
    CTQWinEngine engine;
    bool open = false;
    SDatabase() {
        engine.SetImageEngine(&images);
        engine.SetScanWorkers(kWorkers);
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(QStringLiteral("bench.tqd4"));
        open = engine.Create(info, {}, QString()) == TQErr::Ok;
    }
    ~SDatabase() { engine.Close(); }
};

// One scan of the tree into a new database, its seconds (-1 when it failed); with the
// window as its target when `window`.
double TimedScan(QWidget* frame, bool window, int& pumps) {
    SDatabase db;
    if (!db.open)
        return -1.0;
    CDlgScanFiles* dialog = window ? CDlgScanFiles::Create(&db.engine, frame, nullptr, false) : nullptr;
    const auto start = SteadyClock::now();
    const uint32_t code = db.engine.ScanFolder(scanbench::Tree().dir.filePath(QStringLiteral("tree")),
                                               {QStringLiteral("*.jpg")}, {},
                                               CTQWinEngine::ScanSubFolders, dialog, 0);
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    if (dialog) {
        pumps += dialog->PumpCount();
        CDlgScanFiles::Destroy(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return code == TQErr::Ok ? took.count() : -1.0;
}

void BM_ScanWithScanWindow(benchmark::State& state) {
    if (scanbench::Tree().files.isEmpty())
        return state.SkipWithError("no photographs");
    SProgram program;
    double plain = 0.0;
    double shown = 0.0;
    int pumps = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        // The order alternates, so that neither scan always finds the caches the other
        // left.
        double alone = 0.0;
        if (plainFirst) {
            state.PauseTiming();
            alone = TimedScan(program.frame.get(), false, pumps);
            state.ResumeTiming();
        }
        const double driven = TimedScan(program.frame.get(), true, pumps);
        if (!plainFirst) {
            state.PauseTiming();
            alone = TimedScan(program.frame.get(), false, pumps);
            state.ResumeTiming();
        }
        plainFirst = !plainFirst;
        if (alone < 0.0 || driven < 0.0)
            return state.SkipWithError("a scan failed");
        plain += alone;
        shown += driven;
    }
    const double runs = double(state.iterations());
    state.counters["ratio"] = plain > 0.0 ? shown / plain : 0.0;
    state.counters["plain_s"] = plain / runs;
    state.counters["window_s"] = shown / runs;
    state.counters["pumps"] = pumps / runs;
    state.SetItemsProcessed(int64_t(state.iterations()) * scanbench::Tree().files.size());
}
BENCHMARK(BM_ScanWithScanWindow)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// The scan's messages as the engine sends them: the start, then one new file per OID.
double TimedMessages(QObject* target) {
    const QPointer<QObject> to(target);
    STQEngineNotification record;
    record.Code = CTQWinEngine::CBScanCounted;
    record.Value1 = record.ProgressValue = kMessages;
    record.Value2 = 1;
    KSWindowMessageEvent::Send(to, CTQWinEngine::TQWinEngineNotifyMessage, 0, intptr_t(&record));
    const QString folder = QStringLiteral("/photos/2024/holiday/");
    const auto start = SteadyClock::now();
    for (uint32_t i = 1; i <= kMessages; ++i) {
        record.Code = CTQWinEngine::CBScanFile;
        record.Value1 = record.ProgressValue = CTQWinEngine::FileAdded;
        record.Value2 = i;
        record.Text = folder + QString::number(i) + QStringLiteral(".jpg");
        if (KSWindowMessageEvent::Send(to, CTQWinEngine::TQWinEngineNotifyMessage, 0, intptr_t(&record))
                .value_or(0) != 1)
            return -1.0;
    }
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    return took.count();
}

void BM_MillionFileMessages(benchmark::State& state) {
    SProgram program;
    SDatabase db;
    if (!db.open)
        return state.SkipWithError("no database");
    double counted = 0.0;
    double shown = 0.0;
    int pumps = 0;
    bool countingFirst = true;
    for (auto _ : state) {
        // The engine benchmarks' window: it reads each record and answers "go on".
        Target counter;
        CDlgScanFiles* dialog = CDlgScanFiles::Create(&db.engine, program.frame.get(), nullptr, false);
        double alone = 0.0;
        if (countingFirst) {
            state.PauseTiming();
            alone = TimedMessages(&counter);
            state.ResumeTiming();
        }
        const double driven = TimedMessages(dialog);
        if (!countingFirst) {
            state.PauseTiming();
            alone = TimedMessages(&counter);
            state.ResumeTiming();
        }
        countingFirst = !countingFirst;
        pumps += dialog->PumpCount();
        CDlgScanFiles::Destroy(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (alone < 0.0 || driven < 0.0)
            return state.SkipWithError("a message was not answered with 1");
        counted += alone;
        shown += driven;
    }
    const double runs = double(state.iterations());
    state.counters["ratio"] = counted > 0.0 ? shown / counted : 0.0;
    state.counters["counting_ms"] = counted * 1000.0 / runs;
    state.counters["window_ms"] = shown * 1000.0 / runs;
    state.counters["pumps"] = pumps / runs;
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_MillionFileMessages)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
