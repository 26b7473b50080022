// The thumbnail window's category and tool commands over a catalog of 1,000,000 files
// (10,000 folders of 100) opened as a document, each against a baseline of the same work
// done bare: applying a splasher of 5 categories to 100,000 selected files through the
// command, against AddImage and SetGroup of the same categories alone; toggling the
// bookmarks of 100,000 files through the command, against setting their bits in a bit
// vector and storing it; and a double click that starts the slide show (action 5) in a
// window of the million files with one selected, up to the slide show's call, against
// copying the window's file list.
#include "BigWinCatalog.h"
#include "BitVector.h"
#include "DocumentBenchHost.h"
#include "FirstFileOids.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "thumbs/ThumbControlWnd.h"
#include "thumbs/ThumbWindow.h"
#include "thumbs/ThumbWindowServices.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr uint32_t Files = Folders * FilesPerFolder;
constexpr uint32_t Selected = 100000;
constexpr int Categories = 5;

struct SToolsData {
    SToolsData() { info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder); }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
};

SToolsData& Data() {
    static SToolsData data;
    return data;
}

// The program around the database opened as a document, with a category window in a shown
// parent, a splasher of five empty categories and a slide show that only counts its files.
struct SToolsHost {
    SToolsHost() {
        document = host.Open(Data().info.Path);
        engine = document->GetWinEngine();
        CTQWinEngine::SGroupSplasher splasher;
        splasher.Name = u"Five"_qs;
        for (int i = 0; i < Categories; ++i) {
            CTQGroup group(engine->Catalog().GenerateGroupOID());
            group.Name() = u"Splashed %1"_qs.arg(i);
            engine->AddGroup(group);
            categories.push_back(group.Oid());
            splasher.Groups.Set(group.Oid());
        }
        engine->SetGroupSplashers({splasher});
        parent.resize(800, 600);
        window.CreateFor(ContentCategory, &parent, {0, 0, 800, 600});
        window.SetDocument(document);
        window.AttachEngine(engine);
        parent.show();
        SThumbWindowServices::Get().RunSlideShow = [this](CTQWinEngine&, TQDatabaseDocument*, QWidget*,
                                                          const std::vector<uint32_t>& files, uint32_t, int32_t) {
            shown = files.size();
        };
    }
    ~SToolsHost() {
        SThumbWindowServices::Get().RunSlideShow = nullptr;
        window.Clear();
    }
    void ShowSelected(const std::vector<uint32_t>& files) {
        window.ShowFiles(files, categories.front(), 1.0);
        window.SelectFiles(files);
        QApplication::processEvents();
    }
    void EmptyCategories() {
        for (const uint32_t oid : categories) {
            CTQGroup group;
            engine->GetGroup(oid, group);
            group.Images().Clear();
            engine->SetGroup(group);
        }
    }
    bool Run(uint32_t command) { return window.OnCmdMsg(command, CN_COMMAND, nullptr); }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    std::vector<uint32_t> categories;
    QWidget parent;
    CThumbWindow window;
    size_t shown = 0;
};

void BM_ApplySplasherCommand(benchmark::State& state) {
    SToolsHost h;
    h.ShowSelected(FirstFiles(Selected));
    for (auto _ : state) {
        h.Run(CThumbWindow::FirstApplySplasherCommand);
        state.PauseTiming();
        h.EmptyCategories();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_ApplySplasherCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_AddImageAndSetGroupAlone(benchmark::State& state) {
    SToolsHost h;
    const std::vector<uint32_t> files = FirstFiles(Selected);
    for (auto _ : state) {
        for (const uint32_t oid : h.categories) {
            CTQGroup group;
            h.engine->GetGroup(oid, group);
            group.AddImage(&h.engine->Catalog(), files);
            h.engine->SetGroup(group);
        }
        state.PauseTiming();
        h.EmptyCategories();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_AddImageAndSetGroupAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ToggleBookmarkCommand(benchmark::State& state) {
    SToolsHost h;
    h.ShowSelected(FirstFiles(Selected));
    for (auto _ : state)
        h.Run(CThumbWindow::ToggleBookmarkCommand);
    state.counters["bookmarks"] = double(h.engine->Bookmarks().Count());
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_ToggleBookmarkCommand)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

void BM_BookmarkBitsAndStoreAlone(benchmark::State& state) {
    SToolsHost h;
    const std::vector<uint32_t> files = FirstFiles(Selected);
    bool set = true;
    for (auto _ : state) {
        CBitVector bookmarks = h.engine->Bookmarks();
        for (const uint32_t file : files)
            if (set)
                bookmarks.Set(file);
            else
                bookmarks.Clear(file);
        h.engine->SetBookmarks(bookmarks);
        set = !set;
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_BookmarkBitsAndStoreAlone)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

void BM_DoubleClickSlideShowOfAMillionFiles(benchmark::State& state) {
    SToolsHost h;
    h.host.app.GetSettings()->Data.ThumbDblClickAction = ClickSlideShow;
    h.window.ShowFiles(FirstFiles(Files), h.categories.front(), 1.0);
    h.window.FocusFile(Files / 2, true);
    QApplication::processEvents();
    for (auto _ : state)
        KSWindowMessageEvent::Send(&h.window, CThumbControlWnd::Message(), CThumbControlWnd::TCN_DBLCLK, 0);
    state.counters["shown"] = double(h.shown);
}
BENCHMARK(BM_DoubleClickSlideShowOfAMillionFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_CopyTheWindowsFileList(benchmark::State& state) {
    SToolsHost h;
    h.window.ShowFiles(FirstFiles(Files), h.categories.front(), 1.0);
    QApplication::processEvents();
    for (auto _ : state) {
        const std::vector<SThumbFileEntry>& entries = h.window.Files();
        std::vector<uint32_t> files;
        files.reserve(entries.size());
        for (const SThumbFileEntry& entry : entries)
            files.push_back(entry.Oid);
        benchmark::DoNotOptimize(files.data());
    }
}
BENCHMARK(BM_CopyTheWindowsFileList)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
