// The thumbnail property window over the million-file catalog with 10,000 categories: its
// update for 1 and for 1,000,000 selected files (Ctrl+A in a million-file window) with the
// categories page or the IPTC page shown, against the pages' own fills called directly
// for the same files.
#include "BenchApplication.h"
#include "BigCategoryCatalog.h"
#include "TQGUIWinDefs.h"
#include "thumbs/ThumbPropGroupListBox.h"
#include "thumbs/ThumbPropHTMLBase.h"
#include "thumbs/ThumbPropWnd.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {

struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::map<int64_t, std::vector<uint32_t>> selections;

    SCatalog() {
        BenchApplication();
        bigcategories::Open(dir, engine);
    }
    // The first count files of the catalog.
    const std::vector<uint32_t>& Selection(int64_t count) {
        std::vector<uint32_t>& files = selections[count];
        for (uint32_t file = 1; files.size() < size_t(count); ++file)
            files.push_back(file);
        return files;
    }
};

SCatalog& Big() {
    static SCatalog big;
    return big;
}

// A shown property window in a host, attached to the catalog, on the page.
struct SPane {
    QWidget host;
    CThumbPropWnd window;

    explicit SPane(int page) {
        host.resize(800, 600);
        window.Create(WS_CHILD | WS_VISIBLE, CRect{0, 300, 800, 600}, &host, 1);
        window.AttachEngine(&Big().engine, nullptr);
        host.show();
        window.SelectPage(page);
    }
};

void BM_PropWndUpdateNow(benchmark::State& state) {
    const std::vector<uint32_t>& files = Big().Selection(state.range(0));
    SPane pane(int(state.range(1)));
    for (auto _ : state) {
        pane.window.SetFiles(files, files.front(), true);
        pane.window.UpdateNow();
    }
}
BENCHMARK(BM_PropWndUpdateNow)
    ->Args({1, CThumbPropTabCtrl::PageCategories})
    ->Args({1000000, CThumbPropTabCtrl::PageCategories})
    ->Args({1, CThumbPropTabCtrl::PageIPTC})
    ->Args({1000000, CThumbPropTabCtrl::PageIPTC})
    ->Unit(benchmark::kMillisecond);

// The baseline: each HTML page given the files, and the categories filled when shown.
void BM_PropPagesFilledDirectly(benchmark::State& state) {
    const std::vector<uint32_t>& files = Big().Selection(state.range(0));
    SPane pane(int(state.range(1)));
    CThumbPropTabCtrl& tabs = pane.window.TabCtrl();
    const bool categories = state.range(1) == CThumbPropTabCtrl::PageCategories;
    for (auto _ : state) {
        for (CThumbPropHTMLBase* panel : tabs.Panels())
            panel->SetFiles(files, files.front());
        if (categories)
            tabs.Categories().Fill(files);
    }
}
BENCHMARK(BM_PropPagesFilledDirectly)
    ->Args({1, CThumbPropTabCtrl::PageCategories})
    ->Args({1000000, CThumbPropTabCtrl::PageCategories})
    ->Args({1, CThumbPropTabCtrl::PageIPTC})
    ->Args({1000000, CThumbPropTabCtrl::PageIPTC})
    ->Unit(benchmark::kMillisecond);

} // namespace
