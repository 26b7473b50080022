// What the folder window adds to a folder scan: the folder-scan benchmark's tree of
// photographs added through CDBWindow::ScanFolders (progress dialog, hidden frame, idle
// lock, the image engine's restart, the end of the scan with the tree's reselection and
// both hints) into a new database, against the same tree scanned by the engine alone with
// no progress target into another new one. Each iteration runs both, in alternating
// order; "ratio" is the window's time over the engine's. Then the end of a scan over a
// catalog of 1,000,000 files whose scanned folder of 100,000 files is selected: the window's
// scan with the engine's walk taken out (dialog, hidden frame, the handler with the tree's
// reselection and both hints to every view), against one ShowFiles of that folder's sorted
// list in a thumbnail window; "ratio" again the window's time over the baseline's.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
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
#include "thumbs/ThumbContentKind.h"
#include "thumbs/ThumbWindow.h"

#include <algorithm>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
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
    // A new database, or the catalog made by `make` in the host's folder.
    explicit SScanHost(const std::function<CTQEngine::STQCreateInfo(const QTemporaryDir&)>& make = {}) {
        app.SetSettings(std::make_unique<CSettings>());
        main = std::make_unique<CMainFrame>();
        main->LoadFrame();
        main->show();
        document = std::make_unique<CTavoraDoc>();
        if (make) {
            open = document->m_WinEngine.Open(make(dir)) == TQErr::Ok;
        } else {
            CTQEngine::STQCreateInfo info;
            info.Path = dir.filePath(QStringLiteral("bench.tqd4"));
            open = document->m_WinEngine.Create(info, {}, QString()) == TQErr::Ok;
        }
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

constexpr uint32_t BigFolders = 10;
constexpr uint32_t BigPerFolder = 100000;

// The folder window of the end-of-scan benchmark: the engine's walk is over at once.
class CEndOfScanWindow : public CDBWindow {
protected:
    uint32_t ScanEngineFolder(CTQWinEngine&, const QString&, const std::vector<QString>&, const std::vector<uint32_t>&,
                              uint32_t, QObject*) override {
        return TQErr::Ok;
    }
};

void BM_EndOfScanOfAHundredThousandFiles(benchmark::State& state) {
    CDBRepoTab::WindowMakers().Folder = [] { return std::make_unique<CEndOfScanWindow>(); };
    const CDlgPrompt::Runner previous = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
    {
        SScanHost host([](const QTemporaryDir& dir) { return MakeBigCatalog(dir, BigFolders, BigPerFolder); });
        CDBWindow* window = host.Window();
        CTQWinEngine& engine = host.document->m_WinEngine;
        std::vector<uint32_t> folders;
        engine.GetFolders(folders);
        if (!host.open || !window || folders.empty()) {
            CDlgPrompt::SetRunner(previous);
            CDBRepoTab::WindowMakers() = CDBRepoTab::SWindowMakers();
            return state.SkipWithError("no catalog");
        }
        const uint32_t scanned = folders.front();
        std::vector<uint32_t> files;
        engine.GetFolderFiles(scanned, files, false);
        std::sort(files.begin(), files.end());
        QWidget parent;
        parent.resize(800, 600);
        CThumbWindow thumbs;
        thumbs.CreateFor(ContentFolder, &parent, {0, 0, 800, 600});
        thumbs.AttachEngine(&engine);
        parent.show();
        SDBWizardInfo info;
        info.Folder = QStringLiteral("/photos/1");
        double plain = 0.0;
        double ended = 0.0;
        for (auto _ : state) {
            window->SelectFolder(scanned);
            const auto start = SteadyClock::now();
            window->ScanFolders(info);
            const std::chrono::duration<double> windowTook = SteadyClock::now() - start;
            state.PauseTiming();
            thumbs.Clear();
            const auto shown = SteadyClock::now();
            thumbs.ShowFiles(files, scanned, 1.0);
            const std::chrono::duration<double> showTook = SteadyClock::now() - shown;
            state.ResumeTiming();
            ended += windowTook.count();
            plain += showTook.count();
        }
        thumbs.Clear();
        const double runs = double(state.iterations());
        state.counters["ratio"] = plain > 0.0 ? ended / plain : 0.0;
        state.counters["show_ms"] = plain * 1000.0 / runs;
        state.counters["end_ms"] = ended * 1000.0 / runs;
        state.counters["files"] = double(files.size());
    }
    CDlgPrompt::SetRunner(previous);
    CDBRepoTab::WindowMakers() = CDBRepoTab::SWindowMakers();
}
BENCHMARK(BM_EndOfScanOfAHundredThousandFiles)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
