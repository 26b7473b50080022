// The category dialogs over a catalog of 1,000,000 files with 10,000 categories in five
// levels, each holding a share of the first 100,000 files: the assignment dialog's
// hand-over of 1 and of 100,000 selected files against the same intersections on plain
// bit vectors, its apply run adding 100,000 files to ten categories against the engine's
// add-and-write loop, the splasher box assigning a ten-category splasher to the same files
// against that loop too, the splasher editor ticking the categories of those files against
// one list-form category query with a plain union, and Find Category's search (both passes) against reading the
// names alone and a plain contains loop over names already read.
#include "BenchApplication.h"
#include "BigCategoryCatalog.h"
#include "CheckTreeCtrl.h"
#include "KSWindowMessageEvent.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "dialogs/DlgApplySplasher.h"
#include "dialogs/DlgFindGroup.h"
#include "dialogs/DlgGroupSplasher.h"
#include "dialogs/DlgGroupAsignment.h"

#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t kAppliedCategories = 10;
const QString kSearchText = QStringLiteral("category 12");

struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> ids;
    std::vector<QString> names;
    std::vector<CBitVector> sets;
    std::vector<uint32_t> oneFile{1};
    std::vector<uint32_t> manyFiles;

    SCatalog() {
        BenchApplication();
        SBigCategoryTree tree = bigcategories::Open(dir, engine);
        ids = std::move(tree.ids);
        names = std::move(tree.names);
        // The sets as the catalog keeps them (sized to its files), which the dialog reads.
        for (uint32_t id : ids) {
            CTQGroup group;
            engine.GetGroup(id, group);
            sets.push_back(group.Images());
        }
        for (uint32_t file = 1; file <= bigcategories::Spread; ++file)
            manyFiles.push_back(file);
    }
};

SCatalog& Big() {
    static SCatalog big;
    return big;
}

// A modeless dialog made for the catalog, not shown.
std::unique_ptr<CDlgGroupAsignment> MakeDialog(SCatalog& big) {
    auto dialog = std::make_unique<CDlgGroupAsignment>(false, &big.engine, nullptr);
    dialog->SetRememberPlacement(false);
    dialog->Create();
    return dialog;
}

void HandOver(benchmark::State& state, const std::vector<uint32_t>& files) {
    SCatalog& big = Big();
    auto dialog = MakeDialog(big);
    for (auto _ : state)
        dialog->SetSelectedFiles(files);
    state.counters["files"] = double(files.size());
}

void BM_AssignDialogHandOverOneFile(benchmark::State& state) {
    HandOver(state, Big().oneFile);
    state.counters["setBits"] = double(Big().sets.front().Size());
}
BENCHMARK(BM_AssignDialogHandOverOneFile)->Unit(benchmark::kMillisecond);

void BM_AssignDialogHandOverManyFiles(benchmark::State& state) { HandOver(state, Big().manyFiles); }
BENCHMARK(BM_AssignDialogHandOverManyFiles)->Unit(benchmark::kMillisecond);

// Where the hand-over's time goes: the engine's list of the categories holding any of the files.
void BM_EngineFileGroupsManyFiles(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        std::vector<uint32_t> holding;
        big.engine.GetFileGroups(big.manyFiles, holding, false);
        benchmark::DoNotOptimize(holding.size());
    }
}
BENCHMARK(BM_EngineFileGroupsManyFiles)->Unit(benchmark::kMillisecond);

// Every category's set intersected with the files and compared with them, as the states ask.
void PlainIntersections(benchmark::State& state, const std::vector<uint32_t>& files) {
    SCatalog& big = Big();
    for (auto _ : state) {
        const CBitVector wanted(files);
        const uint32_t count = wanted.Count();
        uint32_t full = 0;
        uint32_t partial = 0;
        for (const CBitVector& set : big.sets) {
            CBitVector both = set;
            const uint32_t inside = (both &= wanted).Count();
            full += inside == count ? 1 : 0;
            partial += inside && inside != count ? 1 : 0;
        }
        benchmark::DoNotOptimize(full + partial);
    }
}

void BM_PlainIntersectionsOneFile(benchmark::State& state) { PlainIntersections(state, Big().oneFile); }
BENCHMARK(BM_PlainIntersectionsOneFile)->Unit(benchmark::kMillisecond);

void BM_PlainIntersectionsManyFiles(benchmark::State& state) { PlainIntersections(state, Big().manyFiles); }
BENCHMARK(BM_PlainIntersectionsManyFiles)->Unit(benchmark::kMillisecond);

// The ten categories of the apply runs lose the files again between runs.
void TakeFilesOut(SCatalog& big) {
    for (uint32_t k = 0; k < kAppliedCategories; ++k) {
        CTQGroup group;
        big.engine.GetGroup(big.ids[9000 + k], group);
        group.RemoveImage(big.manyFiles);
        big.engine.SetGroup(group);
    }
}

void BM_AssignDialogApplyRun(benchmark::State& state) {
    SCatalog& big = Big();
    auto dialog = MakeDialog(big);
    dialog->SetSelectedFiles(big.manyFiles);
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(&dialog->Tree()); *it; ++it)
        for (uint32_t k = 0; k < kAppliedCategories; ++k)
            if (dialog->Tree().GetItemKey(*it) == big.ids[9000 + k])
                items.push_back(*it);
    for (auto _ : state) {
        state.PauseTiming();
        TakeFilesOut(big);
        for (QTreeWidgetItem* item : items) {
            dialog->Tree().SetCheckState(item, CTS_CHECKED);
            KSWindowMessageEvent::Send(dialog.get(), CCheckTreeCtrl::Message(), 0, reinterpret_cast<intptr_t>(item));
        }
        state.ResumeTiming();
        dialog->ApplyChanges();
    }
    TakeFilesOut(big);
}
BENCHMARK(BM_AssignDialogApplyRun)->Unit(benchmark::kMillisecond);

void BM_EngineAddAndWriteLoop(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        state.PauseTiming();
        TakeFilesOut(big);
        state.ResumeTiming();
        for (uint32_t k = 0; k < kAppliedCategories; ++k) {
            CTQGroup group;
            big.engine.GetGroup(big.ids[9000 + k], group);
            group.AddImage(&big.engine.Catalog(), big.manyFiles);
            big.engine.SetGroup(group);
        }
    }
    TakeFilesOut(big);
}
BENCHMARK(BM_EngineAddAndWriteLoop)->Unit(benchmark::kMillisecond);

// The same ten categories as one splasher, assigned through the splasher box.
void BM_SplasherAssign(benchmark::State& state) {
    SCatalog& big = Big();
    CTQWinEngine::SGroupSplasher splasher;
    splasher.Name = u"Ten"_qs;
    splasher.Code = u"ten"_qs;
    for (uint32_t k = 0; k < kAppliedCategories; ++k)
        splasher.Groups.Set(big.ids[9000 + k]);
    big.engine.SetGroupSplashers({splasher});
    CDlgApplySplasher dialog(&big.engine, big.manyFiles, QPoint());
    dialog.OnInitDialog();
    dialog.SplasherBox().setEditText(splasher.Code);
    for (auto _ : state) {
        state.PauseTiming();
        TakeFilesOut(big);
        state.ResumeTiming();
        dialog.Assign();
    }
    TakeFilesOut(big);
    big.engine.SetGroupSplashers({});
}
BENCHMARK(BM_SplasherAssign)->Unit(benchmark::kMillisecond);

void BM_SplasherSetCategories(benchmark::State& state) {
    SCatalog& big = Big();
    CDlgGroupSplasher dialog(&big.engine, big.manyFiles);
    dialog.OnInitDialog();
    // Every press starts from the splasher's own ticks, as the user's first press does.
    std::vector<uint32_t> ticked;
    dialog.Tree().GetCheckedItems(ticked);
    for (auto _ : state) {
        state.PauseTiming();
        dialog.Tree().SetCheckedItems(ticked, false);
        state.ResumeTiming();
        dialog.SetCategoriesOfFiles();
    }
    std::vector<uint32_t> after;
    dialog.Tree().GetCheckedItems(after);
    state.counters["ticked"] = double(after.size());
}
BENCHMARK(BM_SplasherSetCategories)->Unit(benchmark::kMillisecond);

void BM_FileGroupsAndPlainUnion(benchmark::State& state) {
    SCatalog& big = Big();
    const CBitVector ticked;
    for (auto _ : state) {
        std::vector<uint32_t> holding;
        big.engine.GetFileGroups(big.manyFiles, holding, false);
        CBitVector both(holding);
        benchmark::DoNotOptimize((both |= ticked).Count());
    }
}
BENCHMARK(BM_FileGroupsAndPlainUnion)->Unit(benchmark::kMillisecond);

void BM_FindCategorySearch(benchmark::State& state) {
    SCatalog& big = Big();
    CDlgFindGroup dialog(&big.engine, QString());
    dialog.TextEdit().setText(kSearchText);
    for (auto _ : state)
        dialog.Search();
    state.counters["matches"] = double(dialog.Matches().count());
}
BENCHMARK(BM_FindCategorySearch)->Unit(benchmark::kMillisecond);

// The names of every category, read once for each of the two passes.
void BM_ReadNamesOnly(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        size_t length = 0;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint32_t> ids;
            big.engine.GetGroups(ids);
            for (uint32_t id : ids) {
                int32_t sequence = 0;
                QString name;
                big.engine.GetGroupSortInfo(id, sequence, name);
                length += size_t(name.size());
            }
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ReadNamesOnly)->Unit(benchmark::kMillisecond);

void BM_PlainContainsLoop(benchmark::State& state) {
    SCatalog& big = Big();
    const QString text = kSearchText.toUpper();
    for (auto _ : state) {
        size_t matches = 0;
        for (const QString& name : big.names)
            matches += name.toUpper().contains(text) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_PlainContainsLoop)->Unit(benchmark::kMillisecond);

} // namespace
