// The folder tree's commands on a database of 1,000,000 files: "Remove from Database" of a
// top-level folder whose 100 sub-folders hold 100,000 files, in the database window (the
// engine's removal, its notifications, the tree's branch and the right view), against the
// engine's RemoveFolder called directly on the same database; and "Refresh XMP Cache" on
// the database node up to the request it hands on, against the engine's GetFiles alone.
// Every removal starts from a fresh copy of the database, made untimed; "ratio" is the
// command's time over the baseline's.
#include "DatabaseWindowProgram.h"
#include "TQCmdUI.h"
#include "TQResultCodes.h"
#include "dbwindow/FakeTreeHost.h"
#include "dbwindow/DBRepoTreeModel.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr uint32_t SubFolders = 100;
constexpr uint32_t FilesPerSubFolder = 1000;
constexpr uint32_t TopFolders = 9;
constexpr uint64_t TotalFiles = 1000000;

// Nine top-level folders: the first holds only its 100 sub-folders of 1,000 files each,
// the other eight share the other 900,000 files.
uint32_t FilesOf(size_t index) {
    if (index == 0)
        return 0;
    if (index >= TopFolders)
        return FilesPerSubFolder;
    return uint32_t((TotalFiles - uint64_t(SubFolders) * FilesPerSubFolder) / (TopFolders - 1));
}

// Made once for the run and closed: the program and the engines open copies of it.
SBigFolderTree& CommandsDatabase() {
    static const std::unique_ptr<SBigFolderTree> database = [] {
        auto made = std::make_unique<SBigFolderTree>(TopFolders, 0, SubFolders, FilesOf);
        made->engine.Close();
        return made;
    }();
    return *database;
}

uint32_t RemovedFolder() { return CommandsDatabase().folders.front(); }

// A copy of the database's folder, so that a removal leaves the original as it was.
struct SDatabaseCopy {
    SDatabaseCopy() {
        const QDir from(CommandsDatabase().dir.path());
        for (const QString& name : from.entryList(QDir::Files))
            copied = QFile::copy(from.filePath(name), dir.filePath(name)) && copied;
        info = CommandsDatabase().info;
        info.Path = dir.filePath(QFileInfo(info.Path).fileName());
    }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    bool copied = true;
};

void ReportRatio(benchmark::State& state, double command, double baseline) {
    const double runs = double(state.iterations());
    state.counters["ratio"] = baseline > 0.0 ? command / baseline : 0.0;
    state.counters["command_ms"] = command * 1000.0 / runs;
    state.counters["baseline_ms"] = baseline * 1000.0 / runs;
}

// The window's removal: the question answered Yes, the command and the events it leaves.
double TimedWindowRemoval(SDatabaseWindowProgram& program, bool& removed) {
    const SDatabaseCopy copy;
    CTavoraDoc* document = copy.copied ? program.Open(copy.info.Path) : nullptr;
    CDBRepoTree* tree = document ? SDatabaseWindowProgram::TreeOf(document) : nullptr;
    if (!tree)
        return -1.0;
    tree->SelectFolder(RemovedFolder());
    QCoreApplication::processEvents();
    const auto start = SteadyClock::now();
    tree->OnCmdMsg(CDBRepoTree::IdRemoveFolder, CN_COMMAND, nullptr);
    QCoreApplication::processEvents();
    const double took = SecondsSince(start);
    CTQFolder record;
    removed = !tree->FindFolderItem(RemovedFolder()) &&
              document->m_WinEngine.GetFolder(CommandsDatabase().folders.back(), record) != TQErr::Ok;
    document->OnCloseDocument();
    SDatabaseWindowProgram::Settle();
    return took;
}

double TimedEngineRemoval(bool& removed) {
    const SDatabaseCopy copy;
    CTQWinEngine engine;
    if (!copy.copied || engine.Open(copy.info) != TQErr::Ok)
        return -1.0;
    const auto start = SteadyClock::now();
    removed = engine.RemoveFolder(RemovedFolder()) == TQErr::Ok;
    const double took = SecondsSince(start);
    engine.Close();
    return took;
}

void BM_RemoveBranchOf100kFiles1M(benchmark::State& state) {
    SDatabaseWindowProgram program(CommandsDatabase());
    const TQMessageBox::Handler previous =
        TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDYES; });
    double command = 0.0;
    double baseline = 0.0;
    bool windowFirst = true;
    for (auto _ : state) {
        bool byWindow = false;
        bool byEngine = false;
        double plain = windowFirst ? -1.0 : TimedEngineRemoval(byEngine);
        const double window = TimedWindowRemoval(program, byWindow);
        if (windowFirst)
            plain = TimedEngineRemoval(byEngine);
        windowFirst = !windowFirst;
        if (window < 0.0 || plain < 0.0 || !byWindow || !byEngine) {
            TQMessageBox::SetHandler(previous);
            return state.SkipWithError("the branch was not removed");
        }
        command += window;
        baseline += plain;
    }
    TQMessageBox::SetHandler(previous);
    ReportRatio(state, command, baseline);
    state.counters["files"] = double(SubFolders * FilesPerSubFolder);
}
BENCHMARK(BM_RemoveBranchOf100kFiles1M)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tree's host keeps only the size of the request the command hands on.
class RequestSizeHost : public FakeTreeHost {
public:
    void RefreshXMPCache(const SXMPCacheRequest& request) override { requested = request.Oids.size(); }
    size_t requested = 0;
};

void BM_RefreshXmpCacheRequest1M(benchmark::State& state) {
    QApplication& qt = BenchApplication();
    benchmark::DoNotOptimize(&qt);
    const SDatabaseCopy copy;
    CTQWinEngine engine;
    if (!copy.copied || engine.Open(copy.info) != TQErr::Ok)
        return state.SkipWithError("the database did not open");
    RequestSizeHost host;
    host.engine = &engine;
    CDBRepoTree tree(host);
    tree.Fill(&engine, 0);
    tree.setCurrentIndex(tree.Model().IndexOf(tree.Model().Root()));
    double command = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        host.requested = 0;
        auto start = SteadyClock::now();
        tree.OnCmdMsg(CDBRepoTree::IdRefreshXmpCache, CN_COMMAND, nullptr);
        command += SecondsSince(start);
        start = SteadyClock::now();
        CBitVector files;
        benchmark::DoNotOptimize(engine.GetFiles(files));
        baseline += SecondsSince(start);
        if (host.requested != TotalFiles || files.Count() != TotalFiles)
            return state.SkipWithError("the request does not hold every file");
    }
    ReportRatio(state, command, baseline);
}
BENCHMARK(BM_RefreshXmpCacheRequest1M)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
