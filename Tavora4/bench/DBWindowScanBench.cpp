// What the folder window adds to a folder scan: the folder-scan benchmark's tree of
// photographs added through CDBWindow::ScanFolders (progress dialog, hidden frame, idle
// lock, the image engine's restart, the end of the scan with the tree's reselection and
// both hints) into a new database, against the same tree scanned by the engine alone with
// no progress target into another new one. Each iteration runs both, in alternating
// order; "ratio" is the window's time over the engine's.
#include "BenchApplication.h"
#include "DlgPrompt.h"
#include "ScanPhotoTree.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTab.h"
#include "dbwindow/DBRepoView.h"
#include "dbwindow/DBWindow.h"
#include "dbwindow/DBWizardInfo.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The application with its main frame, and a document over a new database in a shown
// database frame.
struct SScanHost {
    QApplication& qt = BenchApplication();
    QTemporaryDir dir;
    CTavoraApp app;
    std::unique_ptr<CMainFrame> main;
    std::unique_ptr<CTavoraDoc> document;
    std::unique_ptr<CDBChildFrame> frame;
    bool open = false;
    SScanHost() {
        app.SetSettings(std::make_unique<CSettings>());
        main = std::make_unique<CMainFrame>();
        main->LoadFrame();
        main->show();
        document = std::make_unique<CTavoraDoc>();
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(QStringLiteral("bench.tqd4"));
        open = document->m_WinEngine.Create(info, {}, QString()) == TQErr::Ok;
        frame = std::make_unique<CDBChildFrame>();
        frame->OnCreateClient(document.get());
        frame->resize(1000, 700);
        frame->show();
        // As an opened database's window is: its tree filled.
        if (CDBWindow* window = Window(); window && open)
            open = window->Fill(&document->m_WinEngine, 0);
    }
    ~SScanHost() {
        frame.reset();
        document->m_WinEngine.Close();
        document.reset();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CDBWindow* Window() const {
        auto* view = dynamic_cast<CDBRepoView*>(frame->GetSplitter().GetPane(0));
        return view && view->GetTab() ? view->GetTab()->GetFolderWindow() : nullptr;
    }
};

QString TreeFolder() {
    return scanbench::Tree().dir.filePath(QStringLiteral("tree"));
}

double TimedWindowScan() {
    SScanHost host;
    CDBWindow* window = host.Window();
    if (!host.open || !window)
        return -1.0;
    SDBWizardInfo info;
    info.Folder = TreeFolder();
    info.Extensions = {QStringLiteral("*.jpg")};
    const auto start = SteadyClock::now();
    const uint32_t code = window->ScanFolders(info);
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    return code == TQErr::Ok ? took.count() : -1.0;
}

double TimedEngineScan() {
    SScanHost host;
    if (!host.open)
        return -1.0;
    const auto start = SteadyClock::now();
    const uint32_t code = host.document->m_WinEngine.ScanFolder(TreeFolder(), {QStringLiteral("*.jpg")}, {},
                                                                SDBWizardInfo().ScanFlags(), nullptr, 0);
    const std::chrono::duration<double> took = SteadyClock::now() - start;
    return code == TQErr::Ok ? took.count() : -1.0;
}

void BM_AddFolderThroughTheFolderWindow(benchmark::State& state) {
    if (scanbench::Tree().files.isEmpty())
        return state.SkipWithError("no photographs");
    // The coach message after the first scan is answered without a window.
    const CDlgPrompt::Runner previous = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
    double plain = 0.0;
    double shown = 0.0;
    bool plainFirst = true;
    for (auto _ : state) {
        double alone = 0.0;
        if (plainFirst) {
            state.PauseTiming();
            alone = TimedEngineScan();
            state.ResumeTiming();
        }
        const double driven = TimedWindowScan();
        if (!plainFirst) {
            state.PauseTiming();
            alone = TimedEngineScan();
            state.ResumeTiming();
        }
        plainFirst = !plainFirst;
        if (alone < 0.0 || driven < 0.0) {
            CDlgPrompt::SetRunner(previous);
            return state.SkipWithError("a scan failed");
        }
        plain += alone;
        shown += driven;
    }
    CDlgPrompt::SetRunner(previous);
    const double runs = double(state.iterations());
    state.counters["ratio"] = plain > 0.0 ? shown / plain : 0.0;
    state.counters["engine_s"] = plain / runs;
    state.counters["window_s"] = shown / runs;
    state.SetItemsProcessed(int64_t(state.iterations()) * scanbench::Tree().files.size());
}
BENCHMARK(BM_AddFolderThroughTheFolderWindow)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
