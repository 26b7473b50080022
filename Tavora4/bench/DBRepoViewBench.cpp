// What the database window adds on two of its busiest roads. 1,000,000 engine notifications
// through the left pane's view to a document handler that does nothing, against the same
// notifications to a bare receiver that calls the handler itself (and the handler called
// directly, for scale); and 1,000,000 presses of a key of the frame's accelerator table,
// which the frame's filter turns into posted commands, against the same key pressed in a
// bare widget without a table, and in a bare widget that posts the command itself.
#include "BenchApplication.h"
#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQGUIMessages.h"
#include "TQWinEngine.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTab.h"
#include "dbwindow/DBRepoView.h"
#include "document/TavoraDoc.h"
#include "foundation/TQResources.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int64_t Notifications = 1000000;
constexpr int64_t Presses = 1000000;
constexpr uint32_t BenchTable = 6366;
constexpr uint32_t BenchCommand = 34315;

// A document whose handler does nothing but answer "go on".
class QuietDoc : public CTavoraDoc {
public:
    int HandleEngineNotification(const STQEngineNotification&, TQView*) override {
        ++handled;
        return 1;
    }
    int64_t handled = 0;
};

// Calls the document's handler for each notification, as the smallest receiver would.
class BareReceiver : public QObject {
public:
    explicit BareReceiver(CTavoraDoc& document) : m_document(document) {}
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        message->SetReply(m_document.HandleEngineNotification(
            *reinterpret_cast<const STQEngineNotification*>(message->LParam()), nullptr));
        return true;
    }

private:
    CTavoraDoc& m_document;
};

// The application, a document and its database window, never shown.
struct WindowHost {
    WindowHost() {
        app.SetSettings(std::make_unique<CSettings>());
        frame.OnCreateClient(&document);
        frame.resize(1000, 700);
    }
    ~WindowHost() { document.m_WinEngine.SetNotifyCallbackWindow(nullptr, 0); }
    QApplication& qt = BenchApplication();
    CTavoraApp app;
    QuietDoc document;
    CDBChildFrame frame;
};

void BM_NotifyThroughRepoView(benchmark::State& state) {
    WindowHost host;
    CTQWinEngine& engine = host.document.m_WinEngine;
    for (auto _ : state)
        for (int64_t i = 0; i < Notifications; ++i)
            benchmark::DoNotOptimize(engine.Notify(CTQWinEngine::CBObjectChanged, 22, uint32_t(i)));
    state.counters["handled"] = double(host.document.handled);
    state.SetItemsProcessed(state.iterations() * Notifications);
}
BENCHMARK(BM_NotifyThroughRepoView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NotifyToBareReceiver(benchmark::State& state) {
    WindowHost host;
    BareReceiver receiver(host.document);
    CTQWinEngine& engine = host.document.m_WinEngine;
    engine.SetNotifyCallbackWindow(&receiver, 1);
    for (auto _ : state)
        for (int64_t i = 0; i < Notifications; ++i)
            benchmark::DoNotOptimize(engine.Notify(CTQWinEngine::CBObjectChanged, 22, uint32_t(i)));
    state.SetItemsProcessed(state.iterations() * Notifications);
}
BENCHMARK(BM_NotifyToBareReceiver)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HandlerCalledDirectly(benchmark::State& state) {
    WindowHost host;
    CTavoraDoc& document = host.document;
    const QString text;
    for (auto _ : state)
        for (int64_t i = 0; i < Notifications; ++i) {
            const STQEngineNotification record{CTQWinEngine::CBObjectChanged, 22, 0, 22, uint32_t(i), text, nullptr};
            benchmark::DoNotOptimize(document.HandleEngineNotification(record, nullptr));
        }
    state.SetItemsProcessed(state.iterations() * Notifications);
}
BENCHMARK(BM_HandlerCalledDirectly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The main window the posted commands go to: it takes them and counts them.
class CommandSink : public QWidget {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        ++commands;
        return true;
    }
    int64_t commands = 0;
};

// Presses of Ctrl+C in target; the event loop turns every 1,000 presses and delivers the
// posted commands.
void PressKeys(benchmark::State& state, QWidget& target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"c"_qs);
    for (auto _ : state)
        for (int64_t i = 0; i < Presses; ++i) {
            press.setAccepted(false);
            QApplication::sendEvent(&target, &press);
            if (i % 1000 == 999)
                QCoreApplication::processEvents();
        }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations() * Presses);
}

void BM_TableKeyThroughFrame(benchmark::State& state) {
    WindowHost host;
    CommandSink sink;
    CTQGUIMessages::SetTQMainWindow(&sink);
    CTQResources::RegisterAccelTable(BenchTable, {{QKeyCombination(Qt::CTRL, Qt::Key_C), BenchCommand}});
    host.frame.TQChildFrame::SetAccelTable(BenchTable);
    PressKeys(state, *host.frame.GetSplitter().GetPane(0));
    host.frame.TQChildFrame::ClearAccelTable();
    CTQGUIMessages::SetTQMainWindow(nullptr);
    state.counters["commands"] = double(sink.commands);
}
BENCHMARK(BM_TableKeyThroughFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeyToBareWidget(benchmark::State& state) {
    BenchApplication();
    QWidget bare;
    PressKeys(state, bare);
}
BENCHMARK(BM_KeyToBareWidget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A bare widget that posts the command of each key itself, as any key bound to a command
// does: what the frame's filter costs beyond the post.
class PostingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        CTQGUIMessages::PostCommand(BenchCommand);
    }
};

void BM_KeyToBareWidgetPostingCommand(benchmark::State& state) {
    BenchApplication();
    CommandSink sink;
    CTQGUIMessages::SetTQMainWindow(&sink);
    PostingWidget bare;
    PressKeys(state, bare);
    CTQGUIMessages::SetTQMainWindow(nullptr);
    state.counters["commands"] = double(sink.commands);
}
BENCHMARK(BM_KeyToBareWidgetPostingCommand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
