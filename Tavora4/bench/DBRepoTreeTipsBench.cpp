// The folder tree's extended tip of a folder holding 100,000 of a database's 1,000,000
// files, asked the way the tool tip asks it, against summing the same file sizes from one
// read of the folder's file records.
#include "BenchApplication.h"
#include "BigFolderCatalog.h"
#include "KSWindowMessageEvent.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/FakeTreeHost.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t kTipFolder = 1;

CTQWinEngine& Engine() {
    static SBigFolderCatalog catalog;
    return catalog.engine;
}

// The application (the tip's sizes are its formatting), a shown tree over the catalog with
// extended tips on, and a request with the cursor on the folder's item.
struct STipTree {
    STipTree() {
        app.SetSettings(std::make_unique<CSettings>());
        app.GetSettings()->Data.ShowDriveNodes = 0;
        app.GetSettings()->Data.ShowFolderThumbnails = 0;
        host.engine = &Engine();
        host.settings = app.GetSettings();
        tree.resize(400, 600);
        tree.show();
        tree.Fill(&Engine(), 0);
        tree.SetExtendedTips(true);
        const QRect row = tree.visualRect(tree.Model().IndexOf(tree.FindFolderItem(kTipFolder)));
        point = CPoint::FromQPoint(tree.viewport()->mapToGlobal(row.center()));
    }
    QString Ask() {
        CTQGUIHTMLWnd::SMsg request;
        request.Point = point;
        KSWindowMessageEvent::Send(QPointer<QObject>(&tree), CTQGUIMessages::Tooltip(), 0,
                                   reinterpret_cast<intptr_t>(&request));
        return request.Text;
    }
    QApplication& qt = BenchApplication();
    CTavoraApp app;
    FakeTreeHost host;
    CDBRepoTree tree{host};
    CPoint point;
};

// No tip shows between requests, so each one sums the folder anew.
void BM_FolderExtendedTip(benchmark::State& state) {
    STipTree tip;
    qsizetype length = 0;
    for (auto _ : state)
        length = tip.Ask().size();
    state.counters["tipChars"] = double(length);
    state.counters["files"] = double(SBigFolderCatalog::FilesPerFolder);
}
BENCHMARK(BM_FolderExtendedTip)->Unit(benchmark::kMillisecond);

void BM_FolderSizeSumAlone(benchmark::State& state) {
    CTQWinEngine& engine = Engine();
    for (auto _ : state) {
        CTQFolder folder;
        engine.GetFolder(kTipFolder, folder);
        int64_t sum = 0;
        CTQCatFile file;
        for (const uint32_t oid : folder.Files())
            if (engine.GetFile(oid, file) == TQErr::Ok)
                sum += int64_t(file.Properties().FileSize);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["files"] = double(SBigFolderCatalog::FilesPerFolder);
}
BENCHMARK(BM_FolderSizeSumAlone)->Unit(benchmark::kMillisecond);

} // namespace
