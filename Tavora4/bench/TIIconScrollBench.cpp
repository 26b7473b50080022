// Paging through the 1,000,000-file benchmark catalog in a grid of database cells (name
// and EXIF date below 160 x 120 thumbnails, the first display mode) against a bare
// QListView in icon mode drawing pre-scaled images of the same size from a model, in the
// same window and cell size. Frame times, the 99th percentile and the worst: the paint of
// a new page, a repaint of a page the cache holds, and a repaint with the cache emptied
// before it (every thumbnail decoded again, as without a cache); and the cache's hit rate.
#include "BigThumbDatabase.h"
#include "Locale.h"
#include "TQGUIWinDefs.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconHost.h"
#include "thumbs/TIIconTextCache.h"
#include "thumbs/TIStatusBitmaps.h"
#include "thumbs/ThumbControlWnd.h"
#include "thumbs/ThumbLODSettings.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace bigthumbs;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
constexpr int kPages = 300;

// The grid as its cells' host, over the benchmark catalog.
class CBenchIconGrid : public CThumbControlWnd, public CTIIconHost {
public:
    explicit CBenchIconGrid(CTQWinEngine& engine) : cache(&engine), m_engine(engine) {}

    CTQWinEngine* GetEngine() const override { return &m_engine; }
    CThumbCache& GetThumbCache() override { return cache; }
    CTIIconTextCache& GetTextCache() override { return m_texts; }
    const STIStatusBitmaps& GetStatusBitmaps() const override { return m_bitmaps; }
    const CLocale& GetLocale() const override { return m_locale; }
    double GetZoom() const override { return 1.0; }
    CTQGUIHTMLRenderer* GetHTMLRenderer() override { return nullptr; }
    CTQImgVarTable* GetImgVarTable() override { return nullptr; }
    int GetDisplaySettingsIndex() override { return 0; }
    bool HasKeyboardFocus() const override { return false; }
    bool IsItemShown(const CThumbItem* item) const override {
        const int index = FindItem(item);
        const int row = GetRowOfIndex(index);
        return index >= 0 && row >= GetTopRow() && row <= GetTopRow() + GetVisibleRowCount();
    }

    // The cell of the catalog's files, as a new file list is shown.
    STIIconLayout Measure() {
        cache.SetScale(1.0);
        SetStatistics();
        return CTIIcon::MeasureLayout(*this, SThumbLODSettings::DefaultLOD1, SThumbLODSettings::DefaultPathLines);
    }
    // Every file of the catalog, measured once.
    void Fill() {
        const STIIconLayout layout = Measure();
        auto& items = Items();
        items.reserve(Files);
        for (uint32_t file = 1; file <= Files; ++file)
            items.push_back(std::make_unique<CTIIcon>(*this, file, 0.0, layout));
        RecalcLayout(false);
    }

    // The statistics of the set, as the view fills them for its file list.
    void SetStatistics() {
        CTQEngine::SThumbSetInfo& set = cache.GetThumbSetInfo();
        set.MinWidth = set.MaxWidth = StoredSize.width();
        set.MinHeight = set.MaxHeight = StoredSize.height();
    }

    CountingCache cache;

private:
    CTQWinEngine& m_engine;
    STIStatusBitmaps m_bitmaps = STIStatusBitmaps::Load();
    CLocale m_locale;
    CTIIconTextCache m_texts;
};

// Made for each benchmark: a widget left to the end of the process outlives what Qt
// needs to destroy it.
struct SGridSetup {
    QWidget parent;
    CBenchIconGrid grid{Big().engine};
    SGridSetup() {
        parent.resize(kWindowWidth, kWindowHeight);
        grid.Create(WS_CHILD | WS_VISIBLE, {0, 0, kWindowWidth, kWindowHeight}, &parent, 1);
        grid.Fill();
        parent.show();
        QApplication::processEvents();
    }
};

// Every row an image of the stored size, made beforehand: what a view that keeps every
// thumbnail scaled draws.
class CImageModel : public QAbstractListModel {
public:
    explicit CImageModel(QSize cell) : m_cell(cell) {
        for (QImage& image : m_images) {
            image = QImage(StoredSize, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(QRgb(uint32_t(&image - m_images) * 2654435761u)));
        }
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(Files); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DecorationRole)
            return m_images[size_t(index.row()) % std::size(m_images)];
        if (role == Qt::DisplayRole)
            return QString::number(index.row());
        if (role == Qt::SizeHintRole)
            return m_cell;
        return {};
    }

private:
    QSize m_cell;
    QImage m_images[64];
};

struct SListSetup {
    CImageModel model;
    QListView view;
    explicit SListSetup(QSize cell) : model(cell) {
        view.setViewMode(QListView::IconMode);
        view.setUniformItemSizes(true);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Adjust);
        view.setIconSize(StoredSize);
        view.setGridSize(cell + QSize(4, 4));
        view.setModel(&model);
        view.resize(kWindowWidth, kWindowHeight);
        view.show();
        QApplication::processEvents();
    }
};

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The 99th percentile and the worst of the times, and how many missed a 60 Hz frame.
void Report(benchmark::State& state, const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters[std::string(name) + "_p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters[std::string(name) + "_max_ms"] = times.back();
    state.counters[std::string(name) + "_over_16ms"] =
        double(std::count_if(times.begin(), times.end(), [](double t) { return t > 16.0; }));
}

// Page down from the top: the paint of each new page, then a repaint of it from the cache,
// then one with the cache emptied first.
void BM_IconGridPaging(benchmark::State& state) {
    Big();
    SGridSetup setup;
    CBenchIconGrid& grid = setup.grid;
    const int page = grid.GetVisibleRowCount();
    std::vector<double> paged;
    std::vector<double> cached;
    std::vector<double> uncached;
    int64_t lookups = 0;
    int64_t misses = 0;
    for (auto _ : state) {
        for (int p = 0; p < kPages; ++p) {
            const int64_t before = grid.cache.misses;
            paged.push_back(Milliseconds([&] { grid.SetTopRow(p * page); }));
            misses += grid.cache.misses - before;
            lookups += int64_t(grid.GetColumnCount()) * (page + 1);
            cached.push_back(Milliseconds([&] { grid.viewport()->repaint(); }));
            grid.cache.Clear();
            uncached.push_back(Milliseconds([&] { grid.viewport()->repaint(); }));
            // The clear took the set's statistics with it.
            grid.SetStatistics();
        }
        grid.SetTopRow(0);
    }
    Report(state, "page", paged);
    Report(state, "cached", cached);
    Report(state, "uncached", uncached);
    state.counters["cells_per_frame"] = double(grid.GetColumnCount()) * (page + 1);
    state.counters["page_hit_rate"] = lookups ? 1.0 - double(misses) / double(lookups) : 0.0;
}
BENCHMARK(BM_IconGridPaging)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same pages of the same cell size in the list view: a page, then a repaint of it.
void BM_ImageListViewPaging(benchmark::State& state) {
    Big();
    CBenchIconGrid grid(Big().engine);
    const CSize cell = grid.Measure().Size;
    SListSetup setup(cell.ToQSize());
    QScrollBar* bar = setup.view.verticalScrollBar();
    std::vector<double> paged;
    std::vector<double> repainted;
    for (auto _ : state) {
        for (int p = 0; p < kPages; ++p) {
            paged.push_back(Milliseconds([&] {
                bar->setValue(bar->value() + bar->pageStep());
                setup.view.viewport()->repaint();
            }));
            repainted.push_back(Milliseconds([&] { setup.view.viewport()->repaint(); }));
        }
        bar->setValue(0);
    }
    Report(state, "page", paged);
    Report(state, "cached", repainted);
    state.counters["cell_width"] = cell.cx;
    state.counters["cell_height"] = cell.cy;
}
BENCHMARK(BM_ImageListViewPaging)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
