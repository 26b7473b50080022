// The database window over 1,000,000 files in 100,000 folders (five levels), the remembered
// folder holding 10,000 of them. Opening: from the document's open to the first paint of
// its frame with the tree filled and the remembered folder shown, against the engine's
// open alone plus a bare tree view over 100,000 items and a bare list view over 10,000
// rows, each built and painted once. Switching folders: 100 folders clicked in turn in the
// tree, each shown on the right and painted, against the bare tree's selection plus a
// thumbnail window's ShowFiles of the same lists. Both sides run in every iteration;
// "ratio" is the window's time over the baselines'.
#include "BareFolderTree.h"
#include "DatabaseWindowProgram.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTab.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBRepoTreeModel.h"
#include "dbwindow/DBRepoView.h"
#include "dbwindow/DBView.h"
#include "dbwindow/DBWindow.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbContentKind.h"
#include "thumbs/ThumbWindow.h"

#include <QCoreApplication>
#include <QListView>
#include <QPointer>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t TotalFolders = 99999;
constexpr uint64_t TotalFiles = 1000000;
constexpr uint32_t RememberedFiles = 10000;
constexpr int Clicks = 100;

// The last folder (a leaf of the deepest level) holds 10,000 files; the others share the
// rest evenly.
SBigFolderTree& WindowDatabase() {
    static std::unique_ptr<SBigFolderTree> database;
    if (!database) {
        database = std::make_unique<SBigFolderTree>(TotalFolders, 10, 0, [](size_t index) {
            if (index + 1 == TotalFolders)
                return RememberedFiles;
            const uint64_t others = TotalFiles - RememberedFiles;
            const uint64_t shares = TotalFolders - 1;
            return uint32_t((index + 1) * others / shares - index * others / shares);
        });
        // The document opens the database itself.
        database->engine.Close();
    }
    return *database;
}

uint32_t RememberedFolder() { return WindowDatabase().folders.back(); }

// The mean times of both sides in milliseconds, and the window's over the baselines'.
void ReportTimes(benchmark::State& state, double window, double baseline) {
    const double runs = double(state.iterations());
    state.counters["ratio"] = baseline > 0.0 ? window / baseline : 0.0;
    state.counters["window_ms"] = window * 1000.0 / runs;
    state.counters["baselines_ms"] = baseline * 1000.0 / runs;
}

// A left click at the point, as the user gives it: press and release.
void Click(QWidget& widget, const QPoint& at) {
    const QPointF local(at);
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

using SProgram = SDatabaseWindowProgram;

// The window shows the remembered folder: the tree has it selected and the right view
// shows it.
bool ShowsRemembered(TQDocument* document) {
    const CDBRepoTree* tree = SProgram::TreeOf(document);
    const CDBView* right = SProgram::RightOf(document);
    return tree && right && tree->GetSelectedFolder() == RememberedFolder() &&
           right->GetShownFolder() == RememberedFolder();
}

// The database opened once in its window with the remembered folder selected, so that its
// stored layout names that folder when the window closes.
bool RememberFolder(SProgram& program) {
    CTavoraDoc* document = program.Open();
    CDBRepoTree* tree = document ? SProgram::TreeOf(document) : nullptr;
    if (!tree)
        return false;
    tree->SelectFolder(RememberedFolder());
    document->OnCloseDocument();
    SProgram::Settle();
    return true;
}

double TimedWindowOpen(SProgram& program, bool& shown) {
    const auto start = SteadyClock::now();
    CTavoraDoc* document = program.Open();
    if (!document)
        return -1.0;
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(SProgram::FrameOf(document)->grab());
    const double took = SecondsSince(start);
    shown = ShowsRemembered(document);
    document->OnCloseDocument();
    SProgram::Settle();
    return took;
}

// The engine's open, then a bare tree of the folders and a bare list of the remembered
// folder's rows, each built and painted once.
double TimedBaselineOpen() {
    SBigFolderTree& database = WindowDatabase();
    auto start = SteadyClock::now();
    CTQWinEngine engine;
    if (engine.Open(database.info) != TQErr::Ok)
        return -1.0;
    double took = SecondsSince(start);
    QStringList rows;
    for (uint32_t i = 0; i < RememberedFiles; ++i)
        rows << BenchFileName(i);
    start = SteadyClock::now();
    PaintBareFolderTree(database);
    {
        QStringListModel list(rows);
        QListView view;
        view.resize(800, 700);
        view.setViewMode(QListView::IconMode);
        view.setModel(&list);
        view.show();
        benchmark::DoNotOptimize(view.grab());
    }
    took += SecondsSince(start);
    return took;
}

void BM_OpenDatabaseWindow1M(benchmark::State& state) {
    SProgram program(WindowDatabase());
    if (!RememberFolder(program))
        return state.SkipWithError("the database window did not open");
    double window = 0.0;
    double baseline = 0.0;
    bool windowFirst = true;
    for (auto _ : state) {
        bool shown = false;
        double plain = windowFirst ? -1.0 : TimedBaselineOpen();
        const double opened = TimedWindowOpen(program, shown);
        if (windowFirst)
            plain = TimedBaselineOpen();
        windowFirst = !windowFirst;
        if (opened < 0.0 || plain < 0.0 || !shown)
            return state.SkipWithError("the window did not open on the remembered folder");
        window += opened;
        baseline += plain;
    }
    ReportTimes(state, window, baseline);
    state.counters["files"] = double(TotalFiles);
}
BENCHMARK(BM_OpenDatabaseWindow1M)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 folders spread over the whole tree, the remembered one among them.
std::vector<uint32_t> ClickedFolders() {
    const SBigFolderTree& database = WindowDatabase();
    std::vector<uint32_t> folders;
    const size_t step = database.folders.size() / Clicks;
    for (int i = 0; i < Clicks - 1; ++i)
        folders.push_back(database.folders[size_t(i) * step + size_t(i) % 10]);
    folders.push_back(RememberedFolder());
    return folders;
}

// The files of each folder in the list order of its record.
std::vector<std::vector<uint32_t>> FilesOf(CTQWinEngine& engine, const std::vector<uint32_t>& folders) {
    std::vector<std::vector<uint32_t>> lists;
    for (uint32_t folder : folders) {
        lists.emplace_back();
        engine.GetFolderFiles(folder, lists.back(), false);
    }
    return lists;
}

// Each folder is scrolled into view untimed; the click, the folder shown on the right and
// the frame's paint are timed.
double TimedWindowClicks(CTavoraDoc& document, const std::vector<uint32_t>& folders, bool& shown) {
    CDBRepoTree& tree = *SProgram::TreeOf(&document);
    CDBChildFrame& frame = *SProgram::FrameOf(&document);
    double took = 0.0;
    shown = true;
    for (uint32_t folder : folders) {
        const QModelIndex index = tree.Model().IndexOf(tree.FindFolderItem(folder));
        // A layout still pending from the last click would take the scroll back.
        QCoreApplication::processEvents();
        tree.scrollTo(index);
        QCoreApplication::processEvents();
        const QPoint at = tree.visualRect(index).center();
        const auto start = SteadyClock::now();
        Click(*tree.viewport(), at);
        benchmark::DoNotOptimize(frame.grab());
        took += SecondsSince(start);
        shown = shown && SProgram::RightOf(&document)->GetShownFolder() == folder;
    }
    return took;
}

// The bare tree's selection of the same folders and a thumbnail window's ShowFiles of
// their lists, both painted.
double TimedBaselineClicks(SBareTree& bare, CThumbWindow& thumbs, QWidget& area, const std::vector<uint32_t>& folders,
                           const std::vector<std::vector<uint32_t>>& lists) {
    double took = 0.0;
    for (size_t i = 0; i < folders.size(); ++i) {
        const QModelIndex index = bare.model.indexFromItem(bare.items.at(folders[i]));
        bare.view.scrollTo(index);
        QCoreApplication::processEvents();
        const auto start = SteadyClock::now();
        bare.view.setCurrentIndex(index);
        thumbs.ShowFiles(lists[i], folders[i], 1.0);
        benchmark::DoNotOptimize(bare.view.grab());
        benchmark::DoNotOptimize(area.grab());
        took += SecondsSince(start);
    }
    return took;
}

void BM_ClickHundredFolders1M(benchmark::State& state) {
    SProgram program(WindowDatabase());
    // The window opens as it was left, on the remembered folder.
    CTavoraDoc* document = RememberFolder(program) ? program.Open() : nullptr;
    if (!document || !SProgram::TreeOf(document))
        return state.SkipWithError("the database window did not open");
    SProgram::FrameOf(document)->resize(1000, 700);
    // Every branch open and laid out, so that each folder can be scrolled to at once.
    SProgram::TreeOf(document)->expandAll();
    SProgram::TreeOf(document)->doItemsLayout();
    const std::vector<uint32_t> folders = ClickedFolders();
    const std::vector<std::vector<uint32_t>> lists = FilesOf(document->m_WinEngine, folders);
    SBareTree bare(WindowDatabase(), WindowDatabase().folders.size());
    bare.view.doItemsLayout();
    QWidget area;
    area.resize(700, 700);
    CThumbWindow thumbs;
    thumbs.CreateFor(ContentFolder, &area, {0, 0, 700, 700});
    thumbs.AttachEngine(&document->m_WinEngine);
    area.show();
    // One untimed round of the baseline reads the folders' thumbnails once, so that the
    // window, which goes first, does not pay alone for bringing them into the caches.
    TimedBaselineClicks(bare, thumbs, area, folders, lists);
    thumbs.Clear();
    double window = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        bool shown = false;
        window += TimedWindowClicks(*document, folders, shown);
        baseline += TimedBaselineClicks(bare, thumbs, area, folders, lists);
        if (!shown)
            return state.SkipWithError("a clicked folder was not shown");
        // The next round starts from another selection on both sides.
        SProgram::TreeOf(document)->SelectFolder(0);
        thumbs.Clear();
    }
    thumbs.Clear();
    ReportTimes(state, window, baseline);
}
BENCHMARK(BM_ClickHundredFolders1M)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
