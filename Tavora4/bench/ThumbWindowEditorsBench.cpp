// After a metadata editor wrote 100,000 files of 1,000 folders of the million-file benchmark
// catalog, the window touches each folder record once: against 100,000 look-ups of the
// files' folders alone. Each timed touch starts a new second, so every record gets a new
// stamp and is written, as after an edit; touching again within that second leaves the
// records as stored. And the image context menu prepared for a selection of every file of
// the catalog, against one selected file.
#include "BigThumbViews.h"
#include "DlgPrompt.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "thumbs/ThumbWindow.h"

#include <QMenu>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kChanged = 100000;

// Every tenth file: a hundred files in each of the thousand folders.
const std::vector<uint32_t>& Changed() {
    static const std::vector<uint32_t> files = [] {
        std::vector<uint32_t> changed;
        for (uint32_t oid = 1; oid <= bigthumbs::Files; oid += bigthumbs::Files / kChanged)
            changed.push_back(oid);
        return changed;
    }();
    return files;
}

// An IPTC editor that wrote the changed files.
struct SWroteEverything : CThumbMetadataEditor {
    uint32_t ShowEditor(const std::vector<uint32_t>&, uint32_t, std::vector<uint32_t>& changed, const SOptions&,
                        QWidget*) override {
        changed = Changed();
        return Closed;
    }
};

struct SEditedWindow : CThumbWindow {
    std::unique_ptr<CThumbMetadataEditor> MakeEditor(const CThumbMetadataEditor::SSetup&) override {
        return std::make_unique<SWroteEverything>();
    }
    std::unique_ptr<CThumbImportModule> MakeImportModule(CThumbImportModule::EKind,
                                                         const std::vector<uint32_t>&) override {
        return nullptr;
    }
};

struct SCategoryWindow {
    bigthumbs::SCatalogFirst catalog;
    bigthumbs::SBenchFrame frame;
    QWidget parent;
    SEditedWindow window;
    CDlgPrompt::Runner previous = CDlgPrompt::SetRunner([](CDlgPrompt&) { return IDOK; });

    SCategoryWindow() {
        parent.resize(800, 600);
        window.CreateFor(ContentCategory, &parent, {0, 0, 800, 600});
        window.AttachEngine(&bigthumbs::Big().engine);
        parent.show();
        QApplication::processEvents();
    }
    ~SCategoryWindow() {
        window.Clear();
        CDlgPrompt::SetRunner(previous);
    }
    void Select(const std::vector<uint32_t>& files) {
        window.ShowFiles(files, 1, 1.0);
        window.SelectFiles(files);
    }
};

// Returns at the start of the next second of the clock the folder stamps are taken from.
void WaitForNextSecond() {
    const std::time_t now = std::time(nullptr);
    while (std::time(nullptr) == now)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TouchFolders(benchmark::State& state, bool again) {
    SCategoryWindow shown;
    shown.Select({1});
    const auto touch = [&] { shown.window.OnCmdMsg(CThumbWindow::IPTCEditorCommand, CN_COMMAND, nullptr); };
    for (auto _ : state) {
        state.PauseTiming();
        WaitForNextSecond();
        if (again)
            touch();
        state.ResumeTiming();
        touch();
    }
    state.counters["files"] = double(Changed().size());
}

void BM_TouchFoldersOfChangedFiles(benchmark::State& state) {
    TouchFolders(state, false);
}
BENCHMARK(BM_TouchFoldersOfChangedFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TouchFoldersAgainWithinTheSecond(benchmark::State& state) {
    TouchFolders(state, true);
}
BENCHMARK(BM_TouchFoldersAgainWithinTheSecond)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the folder of each changed file looked up, nothing written.
void BM_FileFolderLookups(benchmark::State& state) {
    bigthumbs::Application();
    const CTQWinEngine& engine = bigthumbs::Big().engine;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const uint32_t file : Changed()) {
            uint32_t folder = 0;
            engine.GetFileFolder(file, folder);
            sum += folder;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["files"] = double(Changed().size());
}
BENCHMARK(BM_FileFolderLookups)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrepareContextMenu(benchmark::State& state) {
    SCategoryWindow shown;
    if (state.range(0) == 1)
        shown.Select({1});
    else
        shown.Select(bigthumbs::AllFiles());
    for (auto _ : state) {
        const std::unique_ptr<QMenu> menu = shown.window.PrepareContextMenu();
        benchmark::DoNotOptimize(menu.get());
    }
    state.counters["selected"] = double(state.range(0));
}
BENCHMARK(BM_PrepareContextMenu)->Arg(1)->Arg(bigthumbs::Files)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
