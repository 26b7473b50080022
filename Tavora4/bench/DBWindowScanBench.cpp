// What the folder window adds to a folder scan: the folder-scan benchmark's tree of
// photographs added through CDBWindow::ScanFolders (progress dialog, hidden frame, idle
// lock, the image engine's restart, the end of the scan with the tree's reselection and
// both hints) into a new database, against the same tree scanned by the engine alone with
// no progress target into another new one. Each iteration runs both, in alternating
// order; "ratio" is the window's time over the engine's. The same both ways for a rescan of
// an unchanged catalog of 1,000,000 files on disk (1,000 folders of 1,000 hard links to a
// small JPEG): medians of each way's time and processor time, and the rows each wrote.
// Then the end of a scan over a catalog of 1,000,000 files whose scanned folder of 100,000 files is selected: the window's
// scan with the engine's walk taken out (dialog, hidden frame, the handler with the tree's
// reselection and both hints to every view), against one ShowFiles of that folder's sorted
// list in a thumbnail window; "ratio" again the window's time over the baseline's.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "DlgPrompt.h"
#include "ImgFixtures.h"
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

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

constexpr uint32_t DiskFolders = 1000;
constexpr uint32_t DiskPerFolder = 1000;
// Every file of the tree was last written at this time (seconds since 1970).
constexpr int64_t DiskFileTime = 1600000000;

QString DiskFileName(uint32_t, uint32_t i) {
    return QStringLiteral("IMG_%1.jpg").arg(i, 7, 10, QChar(u'0'));
}

// The files of the unchanged-rescan benchmark on disk: root/1 up to root/1000, each with
// 1,000 links to one small JPEG of its own (a file takes at most 65,000 links); made once
// per process.
struct SUnchangedTree {
    QTemporaryDir dir;
    QString root = dir.filePath(u"photos"_qs);
    uint32_t size = 0;
    bool made = false;

    SUnchangedTree() {
        const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
        size = uint32_t(jpeg.size());
        made = !jpeg.isEmpty();
        for (uint32_t f = 1; f <= DiskFolders && made; ++f)
            made = MakeFolder(u"%1/%2"_qs.arg(root).arg(f), jpeg);
    }

private:
    static bool MakeFolder(const QString& folder, const QByteArray& jpeg) {
        if (!QDir().mkpath(folder))
            return false;
        QFile out(folder + u"/"_qs + DiskFileName(0, 0));
        if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size())
            return false;
        out.close();
        const QByteArray first = QFile::encodeName(out.fileName());
        const struct timespec times[2] = {{DiskFileTime, 0}, {DiskFileTime, 0}};
        if (::utimensat(AT_FDCWD, first.constData(), times, 0) != 0)
            return false;
        for (uint32_t i = 1; i < DiskPerFolder; ++i)
            if (::link(first.constData(), QFile::encodeName(folder + u"/"_qs + DiskFileName(0, i)).constData()) != 0)
                return false;
        return true;
    }
};

const SUnchangedTree& UnchangedTree() {
    static const SUnchangedTree tree;
    return tree;
}

// The tree's catalog as a scan of it leaves it: the folders on the tree's volume, the files
// with the names, times and sizes they have on disk.
CTQEngine::STQCreateInfo MakeUnchangedCatalog(const QTemporaryDir& dir) {
    const SUnchangedTree& tree = UnchangedTree();
    QString label;
    QString serial;
    CTQWinEngine().FileSys().GetFolderMediaInfo(CTQURI(tree.root, true), label, serial);
    SBigCatalogRecords records;
    records.folder = [&](CTQFolder& folder) {
        folder.MediaID() = label;
        folder.MediaSerial() = serial;
    };
    records.file = [&tree](CTQCatFile& file) {
        file.Properties().Modified = int32_t(DiskFileTime);
        file.Properties().FileSize = tree.size;
    };
    return MakeBigCatalog(dir, DiskFolders, DiskPerFolder, DiskFileName, tree.root, records);
}

// The rows the engine's connection of this thread changed so far.
int64_t RowsWritten(CTQWinEngine& engine) {
    sqlite3* db = engine.DB() ? engine.DB()->GetInstance() : nullptr;
    return db ? sqlite3_total_changes64(db) : 0;
}

// Each rescan of one way: its time, the processor time of the whole process (the scan's
// workers among it; the commits' waits for the disk, which the shared machine makes
// uneven, are not in it) and the rows it wrote.
struct SRescanWay {
    std::vector<double> wall;
    std::vector<double> cpu;
    int64_t rows = 0;
};

// One rescan added to the way's record; false when it failed.
bool TimedRescan(CTQWinEngine& engine, const std::function<uint32_t()>& scan, SRescanWay& way) {
    const int64_t rows = RowsWritten(engine);
    const std::clock_t cpu = std::clock();
    const auto start = SteadyClock::now();
    const uint32_t code = scan();
    way.wall.push_back(std::chrono::duration<double>(SteadyClock::now() - start).count());
    way.cpu.push_back(double(std::clock() - cpu) / CLOCKS_PER_SEC);
    way.rows += RowsWritten(engine) - rows;
    return code == TQErr::Ok;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

size_t CataloguedFiles(CTQWinEngine& engine) {
    std::vector<uint32_t> folders;
    engine.GetFolders(folders);
    size_t count = 0;
    for (const uint32_t folder : folders) {
        std::vector<uint32_t> files;
        engine.GetFolderFiles(folder, files, false);
        count += files.size();
    }
    return count;
}

// Medians of each way, and their ratios.
void ReportRescans(benchmark::State& state, const SRescanWay& plain, const SRescanWay& shown, size_t files) {
    const double runs = double(state.iterations());
    const double plainWall = Median(plain.wall);
    const double plainCpu = Median(plain.cpu);
    state.counters["ratio"] = plainWall > 0.0 ? Median(shown.wall) / plainWall : 0.0;
    state.counters["cpu_ratio"] = plainCpu > 0.0 ? Median(shown.cpu) / plainCpu : 0.0;
    state.counters["engine_s"] = plainWall;
    state.counters["window_s"] = Median(shown.wall);
    state.counters["engine_cpu_s"] = plainCpu;
    state.counters["window_cpu_s"] = Median(shown.cpu);
    state.counters["engine_rows"] = double(plain.rows) / runs;
    state.counters["window_rows"] = double(shown.rows) / runs;
    // Still the tree's files, each once: none was added again or dropped.
    state.counters["files"] = double(files);
    state.SetItemsProcessed(int64_t(state.iterations()) * DiskFolders * DiskPerFolder);
}

void BM_RescanOfAnUnchangedMillionFiles(benchmark::State& state) {
    if (!UnchangedTree().made)
        return state.SkipWithError("no tree");
    const CDlgPrompt::Runner previous = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
    const auto restore = qScopeGuard([&previous] { CDlgPrompt::SetRunner(previous); });
    SScanHost host(MakeUnchangedCatalog);
    CDBWindow* window = host.Window();
    CTQWinEngine& engine = host.document->m_WinEngine;
    SDBWizardInfo info;
    info.Folder = UnchangedTree().root;
    info.Extensions = {QStringLiteral("*.jpg")};
    const std::function<uint32_t()> alone = [&] {
        return engine.ScanFolder(info.Folder, info.Extensions, {}, info.ScanFlags(), nullptr, 0);
    };
    const std::function<uint32_t()> shown = [&] { return window->ScanFolders(info); };
    // The first rescan adds the tree's own folder, which holds no files; from then on
    // nothing on disk differs from the catalog.
    if (!host.open || !window || alone() != TQErr::Ok)
        return state.SkipWithError("no catalog");
    SRescanWay plainWay;
    SRescanWay shownWay;
    bool plainFirst = true;
    bool ok = true;
    for (auto _ : state) {
        const auto timedAlone = [&] {
            state.PauseTiming();
            ok = TimedRescan(engine, alone, plainWay) && ok;
            state.ResumeTiming();
        };
        if (plainFirst)
            timedAlone();
        ok = TimedRescan(engine, shown, shownWay) && ok;
        if (!plainFirst)
            timedAlone();
        plainFirst = !plainFirst;
    }
    if (!ok)
        return state.SkipWithError("a rescan failed");
    ReportRescans(state, plainWay, shownWay, CataloguedFiles(engine));
}
BENCHMARK(BM_RescanOfAnUnchangedMillionFiles)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();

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
