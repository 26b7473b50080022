// Opening a result window to its first paint for a result set of 10,000 to 1,000,000
// entries (one original and one match each) over a database of 1,000,000 files (10,000
// folders of 100), with panes that only note what they are told, against copying the same
// result set and showing a bare list view of as many rows. Both grow with the entry
// count; the window is to stay within twice the bare work. And the document's open and
// close of a result window for a set of 1,000,000 entries, with the set built, against
// building the set alone.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "document/TavoraDoc.h"
#include "match/ResultPaneFakes.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "match/ResultWndClient.h"
#include "shell/ResultHistory.h"

#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t BigFolders = 10000;
constexpr uint32_t PerFolder = 100;
constexpr uint32_t BigFiles = BigFolders * PerFolder;

const QString& BigDatabase() {
    static QTemporaryDir dir;
    static const QString path = MakeBigCatalog(dir, BigFolders, PerFolder).Path;
    return path;
}

// Entry i pairs file i with file i + 1 (the last with the first).
CTQResultSet OneOriginalEach(uint32_t entries) {
    CTQResultSet set;
    std::vector<STQResultSetEntry>& list = set.Properties().Entries;
    list.resize(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        list[i].Number = i + 1;
        list[i].Original = STQFileDescriptor(i + 1, 1 + i / PerFolder);
        list[i].Matches.push_back({1 + (i + 1) % BigFiles, 0, 95.0});
    }
    return set;
}

// The program around the database document, with recording panes in its result windows.
struct ResultHost {
    ResultHost() {
        host.frame.resize(1200, 800);
        SResultPaneFactory& factory = SResultPaneFactory::Get();
        factory.Container = [this] { return std::make_unique<FakeContainer>(log); };
        factory.Originals = [this] { return std::make_unique<FakeOrgControl>(log); };
        factory.Viewer = [this] { return std::make_unique<FakeViewer>(log); };
        factory.InfoStrip = [this] { return std::make_unique<FakeInfoStrip>(log); };
        CTavoraDoc::Services().CreateResultWindow = [](CTavoraDoc& document) { return CResultWnd::Create(document); };
        document = host.Open(BigDatabase());
    }
    ~ResultHost() {
        CTavoraDoc::Services().CreateResultWindow = {};
        SResultPaneFactory::Get() = SResultPaneFactory();
    }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    std::shared_ptr<SPaneLog> log = std::make_shared<SPaneLog>();
};

void BM_ResultWindowToFirstPaint(benchmark::State& state) {
    ResultHost host;
    const CTQResultSet set = OneOriginalEach(uint32_t(state.range(0)));
    for (auto _ : state) {
        auto* client = dynamic_cast<CResultWndClient*>(host.document->OpenResultWindow(set, CTQSelector()));
        if (!client) {
            state.SkipWithError("no result window");
            return;
        }
        client->Frame().repaint();
        state.PauseTiming();
        host.document->CloseResultWindow(client->EntryId(), true);
        host.log->Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResultWindowToFirstPaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BareCopyAndListToFirstPaint(benchmark::State& state) {
    ResultHost host;
    const CTQResultSet set = OneOriginalEach(uint32_t(state.range(0)));
    for (auto _ : state) {
        const CTQResultSet copy(set);
        QStringList rows;
        rows.reserve(qsizetype(copy.Properties().Entries.size()));
        for (const STQResultSetEntry& entry : copy.Properties().Entries)
            rows.push_back(QString::number(entry.Number));
        QStringListModel model(rows);
        QListView list;
        list.setUniformItemSizes(true);
        list.setModel(&model);
        list.resize(300, 700);
        list.show();
        list.repaint();
        benchmark::DoNotOptimize(copy.IsEmpty());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareCopyAndListToFirstPaint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The set built, its window opened and closed again through the document.
void BM_BuildOpenAndCloseResultWindow(benchmark::State& state) {
    ResultHost host;
    for (auto _ : state) {
        CTQResultSet set = OneOriginalEach(uint32_t(state.range(0)));
        ITavoraResultWindow* window = host.document->OpenResultWindow(std::move(set), CTQSelector());
        if (!window) {
            state.SkipWithError("no result window");
            return;
        }
        host.document->CloseResultWindow(window->EntryId(), true);
        host.log->Clear();
    }
}
BENCHMARK(BM_BuildOpenAndCloseResultWindow)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_BuildResultSetAlone(benchmark::State& state) {
    for (auto _ : state) {
        const CTQResultSet set = OneOriginalEach(uint32_t(state.range(0)));
        benchmark::DoNotOptimize(set.IsEmpty());
    }
}
BENCHMARK(BM_BuildResultSetAlone)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
