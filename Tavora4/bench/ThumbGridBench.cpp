// The thumbnail grid at a million items against a bare QListView in icon mode with uniform
// item sizes over a list model of as many rows, in the same window and cell size, both
// drawing the index below 1000 as text (so that few and many items draw the same): filling,
// one full repaint, scrolling from top to bottom with a repaint after each step (frame
// times: the 99th percentile and the worst), the selection paths beside
// QItemSelectionModel::select of the same range, and the heap each item costs.
#include "BenchApplication.h"
#include "TQGUIWinDefs.h"
#include "thumbs/ThumbControlWnd.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kCellWidth = 96;
constexpr int kCellHeight = 80;
constexpr int kSteps = 1000;
constexpr int kNotches = 10000;

class CTrivialItem : public CThumbItem {
public:
    explicit CTrivialItem(int index) : m_index(index) { SetSize({kCellWidth, kCellHeight}); }
    void Draw(int32_t x, int32_t y, QPainter* painter) override {
        const QRect cell(x, y, kCellWidth, kCellHeight);
        painter->fillRect(cell, GetItemInfo().state & TIS_SELECTED ? Qt::darkBlue : Qt::lightGray);
        painter->drawText(cell, Qt::AlignCenter, QString::number(m_index % 1000));
    }

private:
    int m_index;
};

// The grid with its bulk fill and its handlers open to the benchmark.
class CBenchGrid : public CThumbControlWnd {
public:
    void Fill(int count) {
        auto& items = Items();
        items.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_unique<CTrivialItem>(i));
        RecalcLayout(false);
    }
    using CThumbControlWnd::OnKeyDown;
    using CThumbControlWnd::OnLButtonDown;
    using CThumbControlWnd::OnLButtonUp;
};

// A parent that receives the grid's messages and does nothing with them.
class CSilentParent : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() >= QEvent::User)
            return true;
        return QWidget::event(event);
    }
};

class CCountModel : public QAbstractListModel {
public:
    void Reset(int count) {
        beginResetModel();
        m_rows.assign(size_t(count), 0);
        for (int i = 0; i < count; ++i)
            m_rows[size_t(i)] = i;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return QString::number(m_rows[size_t(index.row())] % 1000);
        if (role == Qt::SizeHintRole)
            return QSize(kCellWidth, kCellHeight);
        return {};
    }

private:
    std::vector<int> m_rows;
};

struct SGridSetup {
    CSilentParent parent;
    CBenchGrid grid;
    explicit SGridSetup(int count) {
        parent.resize(400, 300);
        grid.Create(WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}, &parent, 1);
        grid.Fill(count);
        parent.show();
        QApplication::processEvents();
    }
};

struct SListSetup {
    CCountModel model;
    QListView view;
    explicit SListSetup(int count) {
        view.setViewMode(QListView::IconMode);
        view.setUniformItemSizes(true);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Adjust);
        view.setGridSize(QSize(kCellWidth + 4, kCellHeight + 4));
        view.setModel(&model);
        view.resize(400, 300);
        model.Reset(count);
        view.show();
        QApplication::processEvents();
    }
};

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Runs the frames, each an action and a repaint, and reports their 99th percentile and
// worst time in milliseconds beside the 16 ms of a 60 Hz display.
void Frames(benchmark::State& state, int frames, QWidget* viewport, const std::function<void(int)>& step) {
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int k = 0; k < frames; ++k) {
            const auto start = std::chrono::steady_clock::now();
            step(k);
            viewport->repaint();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["max_ms"] = times.back();
    state.counters["over_16ms"] = double(std::count_if(times.begin(), times.end(), [](double t) { return t > 16.0; }));
}

// Down for 300 notches, then up for as many, and so on: every notch scrolls, with few items
// as with many.
void SendWheel(QWidget* viewport, int notch) {
    const int delta = (notch / 300) % 2 == 0 ? -120 : 120;
    QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// The fill of a shown, empty window, up to the next pass of the event loop; the heap it
// takes counts per item.
template <class Setup> void Fill(benchmark::State& state, const std::function<void(Setup&, int)>& fill) {
    BenchApplication();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            Setup setup(0);
            const size_t before = HeapInUse();
            state.ResumeTiming();
            fill(setup, count);
            QApplication::processEvents();
            state.PauseTiming();
            state.counters["bytes_per_item"] = double(HeapInUse() - before) / count;
        }
        state.ResumeTiming();
    }
}

void BM_GridFill(benchmark::State& state) {
    Fill<SGridSetup>(state, [](SGridSetup& setup, int count) { setup.grid.Fill(count); });
}
BENCHMARK(BM_GridFill)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListViewFill(benchmark::State& state) {
    Fill<SListSetup>(state, [](SListSetup& setup, int count) { setup.model.Reset(count); });
}
BENCHMARK(BM_ListViewFill)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridRepaint(benchmark::State& state) {
    BenchApplication();
    SGridSetup setup(int(state.range(0)));
    for (auto _ : state)
        setup.grid.viewport()->repaint();
}
BENCHMARK(BM_GridRepaint)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_ListViewRepaint(benchmark::State& state) {
    BenchApplication();
    SListSetup setup(int(state.range(0)));
    for (auto _ : state)
        setup.view.viewport()->repaint();
}
BENCHMARK(BM_ListViewRepaint)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// 1,000 even steps of the scroll bar from the top to the bottom.
void BM_GridScrollSteps(benchmark::State& state) {
    BenchApplication();
    SGridSetup setup(int(state.range(0)));
    QScrollBar* bar = setup.grid.verticalScrollBar();
    Frames(state, kSteps, setup.grid.viewport(),
           [bar](int k) { bar->setValue(int(int64_t(bar->maximum()) * (k + 1) / kSteps)); });
}
BENCHMARK(BM_GridScrollSteps)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListViewScrollSteps(benchmark::State& state) {
    BenchApplication();
    SListSetup setup(int(state.range(0)));
    QScrollBar* bar = setup.view.verticalScrollBar();
    Frames(state, kSteps, setup.view.viewport(),
           [bar](int k) { bar->setValue(int(int64_t(bar->maximum()) * (k + 1) / kSteps)); });
}
BENCHMARK(BM_ListViewScrollSteps)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GridWheel(benchmark::State& state) {
    BenchApplication();
    SGridSetup setup(int(state.range(0)));
    QWidget* viewport = setup.grid.viewport();
    Frames(state, kNotches, viewport, [viewport](int k) { SendWheel(viewport, k); });
}
BENCHMARK(BM_GridWheel)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListViewWheel(benchmark::State& state) {
    BenchApplication();
    SListSetup setup(int(state.range(0)));
    QWidget* viewport = setup.view.viewport();
    Frames(state, kNotches, viewport, [viewport](int k) { SendWheel(viewport, k); });
}
BENCHMARK(BM_ListViewWheel)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The selection paths of the grid, each from a fresh selection of nothing.
enum ESelection { SelectAll, ClickAfterSelectAll, Invert, ShiftEnd };

void GridSelect(CBenchGrid& grid, ESelection path) {
    const int n = grid.GetItemCount();
    switch (path) {
    case SelectAll:
        for (int i = 0; i < n; ++i)
            grid.SetItemSelected(i, true);
        break;
    case ClickAfterSelectAll: {
        const CPoint point{50, 50};
        grid.OnLButtonDown(0, point);
        grid.OnLButtonUp(0, point);
        break;
    }
    case Invert: grid.InvertSelection(); break;
    case ShiftEnd: grid.OnKeyDown(VK_END, 0, true); break;
    }
}

void BM_GridSelection(benchmark::State& state) {
    BenchApplication();
    SGridSetup setup(1000000);
    const auto path = ESelection(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        setup.grid.ClearItemStates();
        setup.grid.SetFocusItem(0, true);
        if (path == ClickAfterSelectAll)
            GridSelect(setup.grid, SelectAll);
        state.ResumeTiming();
        GridSelect(setup.grid, path);
    }
}
BENCHMARK(BM_GridSelection)
    ->ArgName("path")
    ->DenseRange(SelectAll, ShiftEnd)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ItemSelectionModelSelect(benchmark::State& state) {
    BenchApplication();
    SListSetup setup(1000000);
    QItemSelectionModel* selection = setup.view.selectionModel();
    const QItemSelection all(setup.model.index(0), setup.model.index(999999));
    for (auto _ : state) {
        state.PauseTiming();
        selection->clear();
        state.ResumeTiming();
        selection->select(all, QItemSelectionModel::ClearAndSelect);
    }
}
BENCHMARK(BM_ItemSelectionModelSelect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
