// The thumbnail window over the million-file benchmark catalog, each against a baseline of
// the same run: a category window of 1,000,000 files refreshed without a filter, with a
// stored filter that keeps a tenth of them and with all of them selected and kept, up to
// the first paint (the filter a file-name mask read from the catalog for every file),
// beside a bare QListView whose model is reset to the same list (and, for
// the kept selection, given one QItemSelectionModel::select of every row); and 10,000
// updates of the window's commands with its state cache warm and with it emptied before
// each update.
#include "BigThumbViews.h"
#include "BigThumbWindow.h"
#include "TQCmdUI.h"
#include "TQFilter.h"
#include "TQFilterContainer.h"
#include "TQFilterStore.h"
#include "TQGUIMessages.h"

#include <QItemSelectionModel>
#include <QListView>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kUpdates = 10000;
const QString kTenth = u"A tenth of the folders"_qs;

// A category window of the million files with a stored filter that keeps every tenth file.
struct SWindow : bigthumbs::SBigThumbWindow {
    SWindow() : SBigThumbWindow(ContentCategory) {
        StoreTenthFilter(bigthumbs::Big().engine);
        window.GetFilters()->LoadFilters(false);
        ShowAll();
    }
    // Names end in a digit that runs through 0 to 9 within each folder.
    static void StoreTenthFilter(CTQWinEngine& engine) {
        CTQFilter filter(&engine);
        filter.Name() = kTenth;
        filter.FileNameMask() = uR"(^IMG_\d{6}0\.JPG$)"_qs;
        CTQFilterStore* store = engine.Filters();
        store->Load();
        store->SetFilter(filter);
    }
};

enum ERefreshCase { Plain = 0, Filtered = 1, AllKept = 2 };

void BM_WindowRefresh(benchmark::State& state) {
    SWindow shown;
    CThumbWindow& window = shown.window;
    const auto kind = ERefreshCase(state.range(0));
    window.GetFilters()->EnableFilter(kTenth, kind == Filtered);
    const std::vector<uint32_t>& all = bigthumbs::AllFiles();
    for (auto _ : state) {
        state.PauseTiming();
        window.RefreshView(false);
        if (kind == AllKept)
            window.SelectFiles(all);
        QApplication::processEvents();
        state.ResumeTiming();
        window.RefreshView(kind == AllKept);
        QApplication::processEvents();
    }
    state.counters["shown"] = window.GetItemCount();
    std::vector<uint32_t> selected;
    window.GetThumbControl()->GetSelectedFiles(selected);
    state.counters["selected"] = double(selected.size());
}
BENCHMARK(BM_WindowRefresh)->Arg(Plain)->Arg(Filtered)->Arg(AllKept)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListViewRefresh(benchmark::State& state) {
    bigthumbs::Application();
    const auto kind = ERefreshCase(state.range(0));
    COidListModel model;
    QListView view;
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShowAsThumbnailGrid(view, model);
    for (auto _ : state) {
        state.PauseTiming();
        model.Reset(0);
        QApplication::processEvents();
        std::vector<uint32_t> rows = bigthumbs::AllFiles();
        state.ResumeTiming();
        model.Reset(std::move(rows));
        if (kind == AllKept)
            view.selectionModel()->select(
                QItemSelection(model.index(0), model.index(model.rowCount({}) - 1)),
                QItemSelectionModel::ClearAndSelect);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListViewRefresh)->Arg(Plain)->Arg(Filtered)->Arg(AllKept)->Unit(benchmark::kMillisecond)->Iterations(3);

// The commands of a menu over the focused file, those that ask about its disk among them.
constexpr uint32_t kMenu[] = {32817, 32821, 32955, 35380, 34120, 34165, 34173, 34333,
                              34301, 32979, 34115, 34178, 34335, 35050, 32903, 32936};

void UpdateCommands(benchmark::State& state, bool warm) {
    SWindow shown;
    CThumbWindow& window = shown.window;
    window.FocusFile(500001, true);
    uint64_t enabled = 0;
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            if (!warm)
                window.ResetStateCache();
            CCmdUI ui;
            ui.m_nID = kMenu[size_t(i) % std::size(kMenu)];
            ui.DoUpdate(&window, true);
            enabled += ui.IsEnabled();
        }
    }
    benchmark::DoNotOptimize(enabled);
}
void BM_CommandUpdatesWarm(benchmark::State& state) {
    UpdateCommands(state, true);
}
void BM_CommandUpdatesCacheOff(benchmark::State& state) {
    UpdateCommands(state, false);
}
BENCHMARK(BM_CommandUpdatesWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CommandUpdatesCacheOff)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
