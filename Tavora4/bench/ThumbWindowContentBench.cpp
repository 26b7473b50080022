// The thumbnail window's contents over the million-file benchmark catalog, each against a
// baseline of the same run, up to the first paint: showing 100,000 files of a folder and the
// 1,000,000 files of a category, sorted by name with the engine's sorter as the database view
// does, beside a bare QListView over a QSortFilterProxyModel sorting the same names; the
// same category shown again with every file selected and kept; one and three showings of
// the same folder in a row; switching display mode 0 to 1; switching on a stored filter that
// keeps a tenth of the files beside the proxy filtering the names by the same pattern; and
// 1,000 category changes and 10 bookmark changes with a filter on a category of half the
// files on.
#include "BigThumbViews.h"
#include "TQCmdUI.h"
#include "TQFilter.h"
#include "TQFilterContainer.h"
#include "TQFilterStore.h"
#include "TQGroup.h"
#include "TQSortDefinition.h"
#include "TQSorter.h"
#include "thumbs/ThumbWindow.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

const QString kTenth = u"A tenth of the files"_qs;
const QString kTenthPattern = uR"(^IMG_\d{6}0\.JPG$)"_qs;
const QString kTagged = u"In the category of every other file"_qs;

// The OIDs 1 to count in an order of a fixed seed, as a content arrives before its sort.
std::vector<uint32_t> Shuffled(uint32_t count) {
    std::vector<uint32_t> files(count);
    for (uint32_t i = 0; i < count; ++i)
        files[i] = i + 1;
    std::shuffle(files.begin(), files.end(), std::mt19937(20261219));
    return files;
}

const std::vector<QString>& Names() {
    static const std::vector<QString> names = [] {
        std::vector<QString> all(bigthumbs::Files + 1);
        CTQWinEngine& engine = bigthumbs::Big().engine;
        for (uint32_t oid = 1; oid <= bigthumbs::Files; ++oid) {
            CTQCatFile file;
            if (engine.GetFile(oid, file) == 10001)
                all[oid] = file.Properties().Name;
        }
        return all;
    }();
    return names;
}

void SortByName(std::vector<uint32_t>& files) {
    CTQSortDefinition definition;
    definition.Items().emplace_back().Attribute = STQSortItemDefinition::FileName;
    CTQSorter sorter;
    CTQEngine& engine = bigthumbs::Big().engine;
    sorter.Create(&engine, definition);
    sorter.Sort(files, CQDLBlobDB::SSelector{}, false);
}

// A category of every other file of the catalog, made once.
uint32_t HalfCategory() {
    static const uint32_t oid = [] {
        CTQWinEngine& engine = bigthumbs::Big().engine;
        CTQGroup group(engine.Catalog().GenerateGroupOID());
        group.Name() = u"Every other file"_qs;
        for (uint32_t file = 1; file <= bigthumbs::Files; file += 2)
            group.Images().Set(file);
        engine.AddGroup(group);
        return group.Oid();
    }();
    return oid;
}

// A window of the kind in a shown parent with the main frame, and the stored filters
// "a tenth of the files" (by name) and "in the category of every other file".
struct SWindow {
    bigthumbs::SCatalogFirst catalog;
    bigthumbs::SBenchFrame frame;
    QWidget parent;
    CThumbWindow window;

    explicit SWindow(int32_t kind) {
        parent.resize(800, 600);
        window.CreateFor(kind, &parent, {0, 0, 800, 600});
        CTQWinEngine& engine = bigthumbs::Big().engine;
        window.AttachEngine(&engine);
        StoreFilters(engine);
        window.GetFilters()->LoadFilters(false);
        parent.show();
        QApplication::processEvents();
    }
    ~SWindow() { window.Clear(); }
    static void StoreFilters(CTQWinEngine& engine) {
        CTQFilterStore* store = engine.Filters();
        store->Load();
        CTQFilter tenth(&engine);
        tenth.Name() = kTenth;
        tenth.FileNameMask() = kTenthPattern;
        store->SetFilter(tenth);
        CTQFilter tagged(&engine);
        tagged.Name() = kTagged;
        tagged.Groups() = {HalfCategory()};
        store->SetFilter(tagged);
    }
    void Show(const std::vector<uint32_t>& files, uint32_t content) {
        window.ShowFiles(files, content, 1.0);
        QApplication::processEvents();
    }
};

struct SProxyView {
    COidListModel model;
    QSortFilterProxyModel proxy;
    QListView view;
    SProxyView() {
        bigthumbs::Application();
        Names();
        model.SetText([](uint32_t oid) { return Names()[oid]; });
        proxy.setSourceModel(&model);
        proxy.sort(0);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        ShowAsThumbnailGrid(view, proxy);
    }
};

// Folder 1 and 2 alternate, so that every showing is of another content.
void BM_ShowFilesSortedByName(benchmark::State& state) {
    const auto count = uint32_t(state.range(0));
    SWindow shown(count < bigthumbs::Files ? ContentFolder : ContentCategory);
    const std::vector<uint32_t> arriving = Shuffled(count);
    uint32_t content = 1;
    for (auto _ : state) {
        std::vector<uint32_t> files = arriving;
        SortByName(files);
        shown.Show(files, content);
        content = 3 - content;
    }
    state.counters["shown"] = shown.window.GetItemCount();
}
BENCHMARK(BM_ShowFilesSortedByName)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProxySortedByName(benchmark::State& state) {
    SProxyView baseline;
    const std::vector<uint32_t> arriving = Shuffled(uint32_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        baseline.model.Reset(std::vector<uint32_t>{});
        QApplication::processEvents();
        std::vector<uint32_t> rows = arriving;
        state.ResumeTiming();
        baseline.model.Reset(std::move(rows));
        QApplication::processEvents();
    }
    state.counters["shown"] = baseline.proxy.rowCount();
}
BENCHMARK(BM_ProxySortedByName)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SameCategoryAgainAllSelectedKept(benchmark::State& state) {
    SWindow shown(ContentCategory);
    const std::vector<uint32_t> all = Shuffled(bigthumbs::Files);
    shown.Show(all, 1);
    for (auto _ : state) {
        state.PauseTiming();
        shown.window.SelectFiles(all);
        QApplication::processEvents();
        state.ResumeTiming();
        shown.Show(all, 1);
    }
    std::vector<uint32_t> selected;
    shown.window.GetThumbControl()->GetSelectedFiles(selected);
    state.counters["selected"] = double(selected.size());
}
BENCHMARK(BM_SameCategoryAgainAllSelectedKept)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProxySameListAgainAllSelected(benchmark::State& state) {
    SProxyView baseline;
    const std::vector<uint32_t> all = Shuffled(bigthumbs::Files);
    baseline.model.Reset(all);
    for (auto _ : state) {
        std::vector<uint32_t> rows = all;
        baseline.model.Reset(std::move(rows));
        baseline.view.selectionModel()->select(
            QItemSelection(baseline.proxy.index(0, 0), baseline.proxy.index(baseline.proxy.rowCount() - 1, 0)),
            QItemSelectionModel::ClearAndSelect);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ProxySameListAgainAllSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a repeated showing of one folder costs beside showing it once.
void BM_ShowSameFolderInARow(benchmark::State& state) {
    SWindow shown(ContentFolder);
    std::vector<uint32_t> files = Shuffled(100000);
    SortByName(files);
    for (auto _ : state) {
        state.PauseTiming();
        shown.window.Clear();
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i)
            shown.Show(files, 1);
    }
}
BENCHMARK(BM_ShowSameFolderInARow)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DisplayModeZeroToOne(benchmark::State& state) {
    SWindow shown(ContentCategory);
    shown.Show(Shuffled(bigthumbs::Files), 1);
    for (auto _ : state) {
        state.PauseTiming();
        shown.window.SetDisplayMode(0, 1.0);
        QApplication::processEvents();
        state.ResumeTiming();
        shown.window.SetDisplayMode(1, 1.0);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DisplayModeZeroToOne)->Unit(benchmark::kMillisecond)->Iterations(3);

uint32_t ToggleOf(CTQWinEngine& engine, const QString& name) {
    std::vector<CTQFilter> stored;
    engine.Filters()->GetFilters(stored);
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i].Name() == name)
            return CThumbWindow::FirstStoredFilterCommand + uint32_t(i);
    return 0;
}

void BM_StoredFilterToggleKeepingATenth(benchmark::State& state) {
    SWindow shown(ContentCategory);
    shown.Show(Shuffled(bigthumbs::Files), 1);
    const uint32_t toggle = ToggleOf(bigthumbs::Big().engine, kTenth);
    for (auto _ : state) {
        state.PauseTiming();
        shown.window.GetFilters()->EnableFilter(false);
        shown.window.RefreshView(false);
        QApplication::processEvents();
        state.ResumeTiming();
        shown.window.OnCmdMsg(toggle, CN_COMMAND, nullptr);
        QApplication::processEvents();
    }
    state.counters["shown"] = shown.window.GetItemCount();
}
BENCHMARK(BM_StoredFilterToggleKeepingATenth)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProxyFilterKeepingATenth(benchmark::State& state) {
    SProxyView baseline;
    baseline.model.Reset(Shuffled(bigthumbs::Files));
    const QRegularExpression tenth(kTenthPattern);
    for (auto _ : state) {
        state.PauseTiming();
        baseline.proxy.setFilterRegularExpression(QRegularExpression());
        QApplication::processEvents();
        state.ResumeTiming();
        baseline.proxy.setFilterRegularExpression(tenth);
        QApplication::processEvents();
    }
    state.counters["shown"] = baseline.proxy.rowCount();
}
BENCHMARK(BM_ProxyFilterKeepingATenth)->Unit(benchmark::kMillisecond)->Iterations(3);

// Notifications as they arrive while the user assigns categories (code 30) or bookmarks
// files (code 37), the category filter on.
void Notifications(benchmark::State& state, uint32_t code, int count) {
    SWindow shown(ContentCategory);
    shown.Show(Shuffled(bigthumbs::Files), 1);
    shown.window.GetFilters()->EnableFilter(kTagged, true);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            shown.window.OnFilterNotification(code);
        QApplication::processEvents();
    }
}
void BM_ThousandCategoryChanges(benchmark::State& state) {
    Notifications(state, CTQWinEngine::CBGroupChanged, 1000);
}
void BM_TenBookmarkChanges(benchmark::State& state) {
    Notifications(state, CTQWinEngine::CBBookmarksChanged, 10);
}
BENCHMARK(BM_ThousandCategoryChanges)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenBookmarkChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
