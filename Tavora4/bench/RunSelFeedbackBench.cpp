// A quick-match selection run (colour and shape, quick mode, one original) over 1,000,000
// files through the document engine, with the "Running Selection" window driven by every
// notification of the run as the document drives it, against the same run without a
// notification target. Each iteration runs both, in alternating order; "ratio" is the
// window's run time over the plain one's. Counters: the progress notifications (code 71)
// and the window's pumps per run, and the time spent in the window's operations
// (window_ms), which load on the machine disturbs less than the run's time. The database
// is the catalog engine's quick-match benchmark's, built once and kept; the runs open it
// read-only.
#include "BenchApplication.h"
#include "QuickMatchDatabase.h"
#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQWinEngine.h"
#include "dialogs/DlgRunSelFeedback.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr uint32_t kFiles = kQuickMatchFiles;
constexpr uint32_t kOriginal = kQuickMatchOriginal;

// Opened read-only for one benchmark and closed with it: the document engine must end
// before the application object does.
bool OpenDatabase(CTQWinEngine& engine) {
    CTQEngine::STQCreateInfo info;
    info.Path = QuickMatchDatabase();
    info.ReadOnly = true;
    return engine.Open(info) == TQErr::Ok;
}

// The document's part in a run, for the window alone: it is made at 63 and destroyed at
// 68, and every notification between is answered after asking it whether to stop.
class CFeedbackDriver : public QObject {
public:
    explicit CFeedbackDriver(QWidget* frame) : m_frame(frame) {}

    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
        const auto start = std::chrono::steady_clock::now();
        message->SetReply(Handle(record->Code, record->Value1));
        m_handling += std::chrono::steady_clock::now() - start;
        return true;
    }

    int m_progress = 0;
    int m_pumps = 0;
    // The time spent in the window's operations, pumps included.
    std::chrono::duration<double> m_handling{0};

private:
    int Handle(uint32_t code, uint32_t value) {
        switch (code) {
        case CTQWinEngine::CBSelectionStart:
            m_dialog = CDlgRunSelFeedback::Create(m_frame);
            return 1;
        case CTQWinEngine::CBSelectionState1:
            if (m_dialog) {
                m_dialog->SetCombinations(value);
                m_dialog->SetPreparing(true);
            }
            return Answer();
        case CTQWinEngine::CBSelectionState2: {
            if (m_dialog)
                m_dialog->SetAnalyzing();
            const int answer = Answer();
            if (m_dialog)
                m_dialog->SetPreparing(false);
            return answer;
        }
        case CTQWinEngine::CBSelectionState5:
            if (m_dialog)
                m_dialog->BeginResultPhase();
            return Answer();
        case CTQWinEngine::CBSelectionState6:
            if (m_dialog)
                m_dialog->EndResultPhase();
            return Answer();
        case CTQWinEngine::CBSelectionProgress:
            ++m_progress;
            if (m_dialog)
                m_dialog->SetProgress(int32_t(value));
            return Answer();
        case CTQWinEngine::CBSelectionState4:
            if (m_dialog)
                m_pumps += m_dialog->PumpCount();
            CDlgRunSelFeedback::Destroy(std::exchange(m_dialog, nullptr));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return 1;
        default:
            return 1;
        }
    }
    int Answer() { return m_dialog && m_dialog->IsAborted() ? 0 : 1; }

    QWidget* m_frame;
    CDlgRunSelFeedback* m_dialog = nullptr;
};

// One run's seconds, with the engine's notifications going to target (none when null).
double TimedRun(CTQWinEngine& engine, QObject* target, const CTQSelector& selector) {
    engine.SetNotifyCallbackWindow(target, 1);
    const std::vector<STQFileDescriptor> originals{{kOriginal, 0, CTQURI()}};
    CTQResultSet results;
    bool aborted = false;
    const auto start = std::chrono::steady_clock::now();
    const uint32_t code = engine.RunSelection(originals, selector, results, aborted);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    engine.SetNotifyCallbackWindow(nullptr, 0);
    benchmark::DoNotOptimize(results);
    return code == TQErr::Ok && !aborted ? took.count() : -1.0;
}

void BM_QuickMatchRunWithFeedback(benchmark::State& state) {
    BenchApplication();
    CTQWinEngine engine;
    if (!OpenDatabase(engine)) {
        state.SkipWithError("the database could not be built or opened");
        return;
    }
    QTemporaryDir profile;
    CTQProfile::SetFile(profile.filePath(QStringLiteral("Tavora4.conf")));
    {
        CTavoraApp app;
        app.SetSettings(std::make_unique<CSettings>());
        CMainFrame frame;
        frame.LoadFrame();
        frame.CreateProgressBar();
        frame.show();
        CFeedbackDriver driver(&frame);
        const CTQSelector selector = QuickMatchSelector();
        double plain = 0.0;
        double shown = 0.0;
        bool plainFirst = true;
        for (auto _ : state) {
            // The order alternates, so that neither run always finds the caches the other
            // left.
            double alone = 0.0;
            double driven = 0.0;
            if (plainFirst) {
                state.PauseTiming();
                alone = TimedRun(engine, nullptr, selector);
                state.ResumeTiming();
            }
            driven = TimedRun(engine, &driver, selector);
            if (!plainFirst) {
                state.PauseTiming();
                alone = TimedRun(engine, nullptr, selector);
                state.ResumeTiming();
            }
            plainFirst = !plainFirst;
            if (alone < 0.0 || driven < 0.0) {
                state.SkipWithError("a run failed");
                break;
            }
            plain += alone;
            shown += driven;
        }
        const double runs = double(state.iterations());
        state.counters["ratio"] = plain > 0.0 ? shown / plain : 0.0;
        state.counters["plain_ms"] = plain * 1000.0 / runs;
        state.counters["feedback_ms"] = shown * 1000.0 / runs;
        state.counters["progress_notifications"] = driver.m_progress / runs;
        state.counters["pumps"] = driver.m_pumps / runs;
        state.counters["window_ms"] = driver.m_handling.count() * 1000.0 / runs;
        state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
    }
    engine.Close();
    CTQProfile::SetFile(QString());
}

} // namespace

BENCHMARK(BM_QuickMatchRunWithFeedback)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
