// The shortcode popup assigning 100,000 selected files of a 1,000,000-file database to a
// category by its key, and taking them out again, against AddImage (RemoveImage) and
// SetGroup called directly. The category is the last of 50, so the key's walk reads
// every category first.
#include "BigFolderCatalog.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/GlobalCatAssignWnd.h"

#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kCategories = 50;

struct SCatalog {
    SBigFolderCatalog base;
    CTQWinEngine& engine = base.engine;
    std::vector<uint32_t> files;
    uint32_t target = 0;
    SCatalog() {
        for (uint32_t i = 1; i <= kCategories; ++i) {
            CTQGroup group;
            group.Name() = u"Category %1"_qs.arg(i);
            group.Shortcut() = i == kCategories ? u"A"_qs : QString();
            engine.AddGroup(group);
            target = group.Oid();
        }
        for (uint32_t file = 1; file <= SBigFolderCatalog::FilesPerFolder; ++file)
            files.push_back(file);
    }
};

SCatalog& Big() {
    static SCatalog big;
    return big;
}

// The target category with or without the files, untimed between turns.
void Prepare(SCatalog& big, bool holding) {
    CTQGroup group;
    big.engine.GetGroup(big.target, group);
    if (holding)
        group.AddImage(&big.engine.Catalog(), big.files);
    else
        group.RemoveImage(big.files);
    big.engine.SetGroup(group);
}

// An open popup over a shown parent; the key goes to it as the keyboard gives it.
void ByShortcode(benchmark::State& state, bool remove) {
    SCatalog& big = Big();
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    if (ShowGlobalCategoryAssign(&parent, &big.engine, big.files, remove) != 1) {
        state.SkipWithError("no popup");
        return;
    }
    CGlobalCatAssignWnd* popup = CGlobalCatAssignWnd::Open();
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(big, remove);
        state.ResumeTiming();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_qs);
        QCoreApplication::sendEvent(popup, &key);
    }
    state.counters["files"] = double(big.files.size());
    popup->CancelMode();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Directly(benchmark::State& state, bool remove) {
    SCatalog& big = Big();
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(big, remove);
        state.ResumeTiming();
        CTQGroup group;
        big.engine.GetGroup(big.target, group);
        if (remove)
            group.RemoveImage(big.files);
        else
            group.AddImage(&big.engine.Catalog(), big.files);
        big.engine.SetGroup(group);
    }
    state.counters["files"] = double(big.files.size());
}

void BM_ShortcodeAssign(benchmark::State& state) { ByShortcode(state, false); }
BENCHMARK(BM_ShortcodeAssign)->Unit(benchmark::kMillisecond);

void BM_DirectAssign(benchmark::State& state) { Directly(state, false); }
BENCHMARK(BM_DirectAssign)->Unit(benchmark::kMillisecond);

void BM_ShortcodeRemove(benchmark::State& state) { ByShortcode(state, true); }
BENCHMARK(BM_ShortcodeRemove)->Unit(benchmark::kMillisecond);

void BM_DirectRemove(benchmark::State& state) { Directly(state, true); }
BENCHMARK(BM_DirectRemove)->Unit(benchmark::kMillisecond);

} // namespace
