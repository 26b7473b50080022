// The database view over the million-file benchmark catalog, each against a baseline of the
// same run: opening the all-images category (sort, fill, caption) beside the thumbnail
// window's showing of the same sorted list (the bare QListView over a million rows is
// BM_ListViewModelFill/1000000 of the grid's benchmarks); switching between two folders 100 times beside the same two showings; its sort of
// the files by name and by date beside std::sort of the same keys; a select-all in the
// all-images category (count and size) beside reading the selection alone, with the size
// table's one filling apart; and 200 pages scrolled inside the view beside the window alone.
#include "BigThumbViews.h"
#include "DlgPrompt.h"
#include "KSWindowMessageEvent.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQSortDefinition.h"
#include "dbwindow/DBView.h"
#include "document/TavoraDoc.h"
#include "shell/Settings.h"
#include "thumbs/ThumbWindowMessage.h"

#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

namespace {

constexpr int kPages = 200;
constexpr double kFrameMs = 1000.0 / 60.0;

// The catalog reopened by a database document whose view is the database view, shown in
// the program's main frame; the bare engine of the other benchmarks gets it back after.
struct SDBViewSetup {
    bigthumbs::SCatalogFirst catalog;
    bigthumbs::SBenchFrame frame;
    QString path;
    CTavoraDoc document;
    CDBView view;

    SDBViewSetup() {
        TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
        CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });
        CSettings* settings = TavoraApp()->GetSettings();
        settings->Data.CategoryViewFlags |= 1;
        settings->Data.RememberLastImage = false;
        CTQWinEngine& bare = bigthumbs::Big().engine;
        path = bare.GetNameAndPath();
        bare.Close();
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        document.m_WinEngine.SetImageEngine(&bigthumbs::Big().images);
        document.m_WinEngine.Open(info);
        view.SetDocument(&document);
        view.CreateView();
        view.resize(1000, 760);
        view.show();
        QApplication::processEvents();
    }
    ~SDBViewSetup() {
        view.ShowFolder(0, true, false);
        view.SetDocument(nullptr);
        document.m_WinEngine.Close();
        CTQEngine::STQCreateInfo info;
        info.Path = path;
        bigthumbs::Big().engine.Open(info);
    }
    CTQWinEngine& Engine() { return document.m_WinEngine; }
    // The all-images list sorted as the category window's preset sorts it.
    std::vector<uint32_t> SortedAll() {
        std::vector<uint32_t> files;
        Engine().GetGroupImages(CTavoraDoc::AllImagesCategory, files);
        CTQSortDefinition definition;
        view.ResolveSortDefinition(view.CategoryWindow().GetSortPreset(), definition);
        view.SortFiles(definition, files, 2, CTavoraDoc::AllImagesCategory);
        return files;
    }
};

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DBViewOpensAllImages(benchmark::State& state) {
    SDBViewSetup setup;
    const std::vector<uint32_t> sorted = setup.SortedAll();
    for (auto _ : state) {
        // Each opening replaces another content of a million files, as each showing of the
        // window alone below does.
        state.PauseTiming();
        setup.view.CategoryWindow().ShowFiles(sorted, CTavoraDoc::AllImagesCategory ^ 1, 1.0);
        state.ResumeTiming();
        setup.view.ShowCategory(CTavoraDoc::AllImagesCategory, true);
        QApplication::processEvents();
    }
    state.counters["shown"] = setup.view.CategoryWindow().GetItemCount();
}
BENCHMARK(BM_DBViewOpensAllImages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WindowShowsTheSortedAllImages(benchmark::State& state) {
    SDBViewSetup setup;
    const std::vector<uint32_t> sorted = setup.SortedAll();
    setup.view.ActivateContent(ITavoraDBView::CategoryContent);
    uint32_t content = CTavoraDoc::AllImagesCategory;
    for (auto _ : state) {
        setup.view.CategoryWindow().ShowFiles(sorted, content, 1.0);
        QApplication::processEvents();
        content ^= 1;
    }
    state.counters["shown"] = setup.view.CategoryWindow().GetItemCount();
}
BENCHMARK(BM_WindowShowsTheSortedAllImages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two steps of the opening before the window's: the read of the list and its sort.
void BM_AllImagesListRead(benchmark::State& state) {
    SDBViewSetup setup;
    for (auto _ : state) {
        std::vector<uint32_t> files;
        setup.Engine().GetGroupImages(CTavoraDoc::AllImagesCategory, files);
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_AllImagesListRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllImagesPresetSort(benchmark::State& state) {
    SDBViewSetup setup;
    std::vector<uint32_t> all;
    setup.Engine().GetGroupImages(CTavoraDoc::AllImagesCategory, all);
    CTQSortDefinition definition;
    setup.view.ResolveSortDefinition(setup.view.CategoryWindow().GetSortPreset(), definition);
    for (auto _ : state) {
        std::vector<uint32_t> files = all;
        setup.view.SortFiles(definition, files, 2, CTavoraDoc::AllImagesCategory);
        benchmark::DoNotOptimize(files.data());
    }
    state.counters["criteria"] = double(definition.Items().size());
    state.counters["attribute"] = definition.Items().empty() ? -1 : definition.Items().front().Attribute;
}
BENCHMARK(BM_AllImagesPresetSort)->Unit(benchmark::kMillisecond)->Iterations(3);

// The all-images category shown with two presets in the box, by name and by date.
void ShowAllImagesWithPresets(SDBViewSetup& setup) {
    std::vector<CTQSortDefinition> presets(2);
    presets[0].Name() = u"By name"_qs;
    presets[0].Items().emplace_back().Attribute = STQSortItemDefinition::FileName;
    presets[1].Name() = u"By date"_qs;
    presets[1].Items().emplace_back().Attribute = STQSortItemDefinition::FileDateTime;
    setup.Engine().SetSortDefinitions(presets);
    setup.view.ShowCategory(CTavoraDoc::AllImagesCategory, true);
    setup.view.FillSortPresets();
    QApplication::processEvents();
}

// Choosing a preset in the box: the sort and the fill of the million files, against
// BM_StdSortByName plus BM_WindowShowsTheSortedAllImages.
void BM_DBViewChoosesAPreset(benchmark::State& state) {
    SDBViewSetup setup;
    ShowAllImagesWithPresets(setup);
    QComboBox& box = setup.view.SortBox();
    int index = box.findText(u"By name"_qs);
    for (auto _ : state) {
        box.setCurrentIndex(index);
        emit box.activated(index);
        QApplication::processEvents();
        index = box.findText(index == box.findText(u"By name"_qs) ? u"By date"_qs : u"By name"_qs);
    }
    state.counters["shown"] = setup.view.CategoryWindow().GetItemCount();
}
BENCHMARK(BM_DBViewChoosesAPreset)->Unit(benchmark::kMillisecond)->Iterations(4);

// The direction button turning the order of the million files round, against a fresh
// sort (BM_SortFilesByName).
void BM_DBViewTogglesTheDirection(benchmark::State& state) {
    SDBViewSetup setup;
    ShowAllImagesWithPresets(setup);
    for (auto _ : state) {
        setup.view.OnCmdMsg(CDBView::SortDirectionCommand, CN_COMMAND, nullptr);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DBViewTogglesTheDirection)->Unit(benchmark::kMillisecond)->Iterations(4);

// The light-table reset of the million shown files against the same array written directly.
void LightTableReset(benchmark::State& state, bool direct) {
    SDBViewSetup setup;
    ShowAllImagesWithPresets(setup);
    TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDYES; });
    std::vector<uint32_t> shown;
    setup.view.CategoryWindow().GetShownFiles(shown);
    for (auto _ : state) {
        if (direct)
            setup.Engine().UpdateSortArray(CTQEngine::StoreSort2, CTavoraDoc::AllImagesCategory, shown);
        else
            setup.view.OnCmdMsg(CDBView::LightTableResetCommand, CN_COMMAND, nullptr);
    }
    TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
    state.counters["files"] = double(shown.size());
}
void BM_DBViewLightTableReset(benchmark::State& state) {
    LightTableReset(state, false);
}
void BM_UpdateSortArrayDirectly(benchmark::State& state) {
    LightTableReset(state, true);
}
BENCHMARK(BM_DBViewLightTableReset)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateSortArrayDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DBViewSwitchesTwoFolders(benchmark::State& state) {
    SDBViewSetup setup;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) {
            setup.view.ShowFolder(1 + uint32_t(i % 2), false, false);
            QApplication::processEvents();
        }
    state.counters["shown"] = setup.view.FolderWindow().GetItemCount();
}
BENCHMARK(BM_DBViewSwitchesTwoFolders)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowShowsTwoFolders(benchmark::State& state) {
    SDBViewSetup setup;
    setup.view.ShowFolder(1, true, false);
    std::vector<uint32_t> folders[2];
    for (int i = 0; i < 2; ++i) {
        CTQFolder record;
        setup.Engine().GetFolder(uint32_t(1 + i), record);
        folders[i] = record.Files();
        CTQSortDefinition definition;
        setup.view.ResolveSortDefinition(setup.view.FolderWindow().GetSortPreset(), definition);
        setup.view.SortFiles(definition, folders[i], 1, uint32_t(1 + i));
    }
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) {
            setup.view.FolderWindow().ShowFiles(folders[i % 2], uint32_t(1 + i % 2), 1.0);
            QApplication::processEvents();
        }
}
BENCHMARK(BM_WindowShowsTwoFolders)->Unit(benchmark::kMillisecond)->Iterations(1);

void SortBy(benchmark::State& state, STQSortItemDefinition::EAttribute attribute) {
    SDBViewSetup setup;
    CTQSortDefinition definition;
    definition.Items().emplace_back().Attribute = attribute;
    std::vector<uint32_t> all;
    setup.Engine().GetGroupImages(CTavoraDoc::AllImagesCategory, all);
    for (auto _ : state) {
        std::vector<uint32_t> files = all;
        setup.view.SortFiles(definition, files, 2, CTavoraDoc::AllImagesCategory);
        benchmark::DoNotOptimize(files.data());
    }
}
void BM_SortFilesByName(benchmark::State& state) {
    SortBy(state, STQSortItemDefinition::FileName);
}
void BM_SortFilesByDate(benchmark::State& state) {
    SortBy(state, STQSortItemDefinition::FileDateTime);
}
BENCHMARK(BM_SortFilesByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortFilesByDate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same keys read beforehand, each file's key with its OID, ordered by std::sort.
template <class Key, class KeyOf, class Less>
void StdSortBy(benchmark::State& state, KeyOf keyOf, Less less) {
    bigthumbs::Application();
    CTQWinEngine& engine = bigthumbs::Big().engine;
    std::vector<std::pair<Key, uint32_t>> keyed(bigthumbs::Files);
    for (uint32_t oid = 1; oid <= bigthumbs::Files; ++oid) {
        CTQCatFile file;
        engine.GetFile(oid, file);
        keyed[oid - 1] = {keyOf(file.Properties()), oid};
    }
    for (auto _ : state) {
        std::vector<std::pair<Key, uint32_t>> files = keyed;
        std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
        benchmark::DoNotOptimize(files.data());
    }
}
void BM_StdSortByName(benchmark::State& state) {
    StdSortBy<QString>(
        state, [](const CTQCatFile::SData& data) { return data.Name; },
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}
void BM_StdSortByDate(benchmark::State& state) {
    StdSortBy<int32_t>(
        state, [](const CTQCatFile::SData& data) { return data.Modified; }, std::less<int32_t>());
}
BENCHMARK(BM_StdSortByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StdSortByDate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every item selected, and the report the window sends for it.
void SelectAllAndReport(CDBView& view) {
    CThumbWindow& window = view.CategoryWindow();
    CThumbControlEx& grid = *window.GetThumbControl();
    for (int i = 0; i < grid.GetItemCount(); ++i)
        grid.SetItemSelected(i, true);
    SThumbWindowMessage record{&window, window.GetFocusedFile()};
    KSWindowMessageEvent::Send(&view, CThumbWindow::Message(), CThumbWindow::NotifyFocus,
                               reinterpret_cast<intptr_t>(&record));
}

void BM_DBViewSelectAllCountAndSize(benchmark::State& state) {
    SDBViewSetup setup;
    setup.view.ShowCategory(CTavoraDoc::AllImagesCategory, true);
    state.counters["table_fill_ms"] = Milliseconds([&] { SelectAllAndReport(setup.view); });
    for (auto _ : state)
        SelectAllAndReport(setup.view);
    state.counters["count"] = setup.view.Caption().SelectionCount();
    state.counters["size_MB"] = double(setup.view.Caption().SelectionSize()) / 1048576.0;
}
BENCHMARK(BM_DBViewSelectAllCountAndSize)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAllListRead(benchmark::State& state) {
    SDBViewSetup setup;
    setup.view.ShowCategory(CTavoraDoc::AllImagesCategory, true);
    CThumbWindow& window = setup.view.CategoryWindow();
    CThumbControlEx& grid = *window.GetThumbControl();
    for (auto _ : state) {
        for (int i = 0; i < grid.GetItemCount(); ++i)
            grid.SetItemSelected(i, true);
        std::vector<uint32_t> files;
        window.GetSelectedFiles(files);
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_SelectAllListRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// Page down 200 times; each page's paint timed, and those over a 60 Hz frame counted. An
// untimed pass first reads what the pages show, so that neither run finds the other's
// reads in the system's file cache.
void Scroll(benchmark::State& state, CThumbControlEx& grid) {
    std::vector<double> times;
    const int page = std::max(grid.GetVisibleRowCount(), 1);
    for (int p = 0; p < kPages; ++p) {
        grid.SetTopRow(p * page);
        grid.viewport()->repaint();
    }
    grid.SetTopRow(0);
    for (auto _ : state) {
        for (int p = 0; p < kPages; ++p)
            times.push_back(Milliseconds([&] {
                grid.SetTopRow(p * page);
                grid.viewport()->repaint();
            }));
        grid.SetTopRow(0);
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
    state.counters["over_frame"] = double(std::count_if(times.begin(), times.end(), [](double t) { return t > kFrameMs; }));
    state.counters["page_rows"] = page;
    state.counters["page_cells"] = page * grid.GetColumnCount();
    state.counters["grid_height"] = grid.viewport()->height();
}

void BM_DBViewScrolls200Pages(benchmark::State& state) {
    SDBViewSetup setup;
    setup.view.ShowCategory(CTavoraDoc::AllImagesCategory, true);
    QApplication::processEvents();
    Scroll(state, *setup.view.CategoryWindow().GetThumbControl());
}
BENCHMARK(BM_DBViewScrolls200Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowAloneScrolls200Pages(benchmark::State& state) {
    SDBViewSetup setup;
    const std::vector<uint32_t> sorted = setup.SortedAll();
    // Of the size, display mode and scale the view gives its window, so that both pages
    // show the same cells.
    setup.view.ActivateContent(ITavoraDBView::CategoryContent);
    QApplication::processEvents();
    const CThumbWindow& shown = setup.view.CategoryWindow();
    const QSize size = shown.size();
    const double scale = setup.view.GetScaleForDisplayMode(shown.GetDisplayMode());
    QWidget parent;
    CThumbWindow window;
    parent.resize(size);
    window.CreateFor(ContentCategory, &parent, {0, 0, size.width(), size.height()});
    // Of the same document as the view's windows, whose cells ask it of their files.
    window.SetDocument(&setup.document);
    window.AttachEngine(&setup.Engine());
    window.SetDisplayMode(shown.GetDisplayMode(), scale);
    parent.show();
    window.ShowFiles(sorted, CTavoraDoc::AllImagesCategory, scale);
    QApplication::processEvents();
    Scroll(state, *window.GetThumbControl());
    window.Clear();
}
BENCHMARK(BM_WindowAloneScrolls200Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
