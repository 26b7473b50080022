// The database thumbnail control over the million-file benchmark catalog, each against a
// baseline of the same run: loading 100,000 and 1,000,000 files with the program's main frame
// showing the progress, up to the first paint (which decodes the shown thumbnails) and the
// load alone, beside filling a bare QListView over a list model of the same OIDs;
// 10,000 removals and 10,000 moves into the shown million, in one batch and one by one,
// beside one erase pass over a plain vector; 10,000 change notifications; a category added
// with colour coding on; marking the matches of a million-file result; the heap per item.
#include "BigThumbDatabase.h"
#include "BigThumbViews.h"
#include "TQCatFile.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "shell/MainFrame.h"
#include "shell/SettingsData.h"
#include "thumbs/ThumbControlEx.h"

#include <QListView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kChanges = 10000;

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

std::vector<SThumbFileEntry> Entries(int count) {
    std::vector<SThumbFileEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        entries[size_t(i)].Oid = uint32_t(i + 1);
    return entries;
}

// Every hundredth file of the million.
std::vector<uint32_t> Changed() {
    std::vector<uint32_t> files;
    for (int i = 0; i < kChanges; ++i)
        files.push_back(uint32_t(i) * 100 + 7);
    return files;
}

// The control in a shown window over the benchmark catalog, with the main frame. Each
// benchmark makes its own: a widget left to the exit handlers would outlive the application.
struct SControl {
    bigthumbs::SCatalogFirst catalog;
    bigthumbs::SBenchFrame frame;
    QWidget parent;
    CThumbControlEx control;

    SControl() {
        control.AttachEngine(&bigthumbs::Big().engine);
        parent.resize(800, 600);
        control.Create(WS_CHILD | WS_VISIBLE, {0, 0, 800, 600}, &parent, 1);
        parent.show();
        QApplication::processEvents();
    }
    ~SControl() { control.ResetContent(); }
    // The load and its first paint; the load alone in milliseconds.
    double Load(int count) {
        const std::vector<SThumbFileEntry> entries = Entries(count);
        const auto start = std::chrono::steady_clock::now();
        control.SetFiles(entries, TIF_THUMB | TIF_NAME, 1.0);
        const auto loaded = std::chrono::steady_clock::now();
        QApplication::processEvents();
        return std::chrono::duration<double, std::milli>(loaded - start).count();
    }
};

void BM_ControlSetFiles(benchmark::State& state) {
    SControl shown;
    const int count = int(state.range(0));
    double loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.control.ResetContent();
        QApplication::processEvents();
        const size_t before = HeapInUse();
        state.ResumeTiming();
        loads += shown.Load(count);
        state.PauseTiming();
        state.counters["bytes_per_item"] = double(HeapInUse() - before) / count;
        state.ResumeTiming();
    }
    state.counters["load_ms"] = loads / double(state.iterations());
}
BENCHMARK(BM_ControlSetFiles)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListViewModelFill(benchmark::State& state) {
    bigthumbs::Application();
    const int count = int(state.range(0));
    COidListModel model;
    QListView view;
    ShowAsThumbnailGrid(view, model);
    for (auto _ : state) {
        state.PauseTiming();
        model.Reset(0);
        QApplication::processEvents();
        state.ResumeTiming();
        model.Reset(count);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListViewModelFill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Minor 22 or 25 for every changed file, in a batch of the document (redraw off between
// hints 13 and 14) or one by one, up to the repaint that shows the result.
void Removals(benchmark::State& state, uint32_t minor, bool batch) {
    SControl shown;
    const std::vector<uint32_t> files = Changed();
    uint32_t none = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.Load(int(bigthumbs::Files));
        state.ResumeTiming();
        if (batch) {
            shown.control.SetRedraw(false);
            shown.control.OnEngineEvent(13, nullptr);
        }
        for (const uint32_t file : files) {
            const SThumbEngineEvent event{CTQWinEngine::CBObjectChanged, minor, file,
                                          minor == CTQWinEngine::CBFileMoved ? reinterpret_cast<uintptr_t>(&none) : 0};
            shown.control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
        }
        if (batch) {
            shown.control.SetRedraw(true);
            shown.control.OnEngineEvent(CThumbControlEx::HintBatchEnds, nullptr);
        }
        QApplication::processEvents();
    }
    state.counters["items_left"] = shown.control.GetItemCount();
}

void BM_ControlRemovedInBatch(benchmark::State& state) { Removals(state, CTQWinEngine::CBFileRemoved, true); }
BENCHMARK(BM_ControlRemovedInBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ControlRemovedOneByOne(benchmark::State& state) { Removals(state, CTQWinEngine::CBFileRemoved, false); }
BENCHMARK(BM_ControlRemovedOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ControlMovedInBatch(benchmark::State& state) { Removals(state, CTQWinEngine::CBFileMoved, true); }
BENCHMARK(BM_ControlMovedInBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ControlMovedOneByOne(benchmark::State& state) { Removals(state, CTQWinEngine::CBFileMoved, false); }
BENCHMARK(BM_ControlMovedOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same files erased from a plain vector of the million entries in one pass.
void BM_VectorErasePass(benchmark::State& state) {
    const std::vector<uint32_t> changed = Changed();
    const std::unordered_set<uint32_t> gone(changed.begin(), changed.end());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SThumbFileEntry> entries = Entries(int(bigthumbs::Files));
        state.ResumeTiming();
        std::erase_if(entries, [&gone](const SThumbFileEntry& e) { return gone.count(e.Oid) > 0; });
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_VectorErasePass)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlChanged(benchmark::State& state) {
    SControl shown;
    shown.Load(int(bigthumbs::Files));
    const std::vector<uint32_t> files = Changed();
    for (auto _ : state) {
        for (const uint32_t file : files) {
            const SThumbEngineEvent event{CTQWinEngine::CBObjectChanged, CTQWinEngine::CBFileChanged, file, 0};
            shown.control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ControlChanged)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ControlCategoryAdded(benchmark::State& state) {
    SControl shown;
    shown.Load(int(bigthumbs::Files));
    TavoraApp()->GetSettings()->Data.ShowColorCoding = 1;
    for (auto _ : state) {
        const SThumbEngineEvent event{CTQWinEngine::CBObjectChanged, CTQWinEngine::CBGroupAdded, 77, 0};
        shown.control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ControlCategoryAdded)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlMarkMatches(benchmark::State& state) {
    SControl shown;
    shown.Load(int(bigthumbs::Files));
    CTQCatFile reference;
    bigthumbs::Big().engine.GetFile(5, reference);
    const std::vector<uint32_t> originals = Changed();
    for (auto _ : state) {
        shown.control.MarkMatches(originals, reference);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ControlMarkMatches)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
