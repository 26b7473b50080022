// The category tree over a catalog of 1,000,000 files whose categories are mostly
// data-driven (a data-driven root holding 95 % of them, the rest in two levels holding
// files), each against a bare QTreeWidget or the engine's calls alone: loading the tree
// with 2,000 and 20,000 categories against building a bare tree of the same shape; the
// first paint with counts on against evaluating the shown categories alone, and beside it
// a bare tree's paint of the same rows, the drawing that no tree can leave out; 100 further
// paints with nothing changed against 100 paints of the bare tree; and 1,000 notifications
// of changed categories against reading the same categories and setting the bare items'
// texts.
#include "BenchApplication.h"
#include "BenchGroupTreeHost.h"
#include "BigCategoryTree.h"
#include "BigWinCatalog.h"
#include "SQLiteTransaction.h"
#include "TQGroup.h"
#include "TQProfile.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTree.h"
#include "shell/DocHint.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t FilesPerCategory = 50;
constexpr uint32_t Spread = 100000;
constexpr uint32_t Large = 20000;
constexpr int Paints = 100;
constexpr intptr_t HintEngineChange = 3;
constexpr intptr_t HintColorsChanged = 4;
constexpr int32_t CatalogChange = 13;
constexpr int32_t CategoryUpdated = 30;

// The catalog with its categories: one in twenty in two levels of categories holding files
// (a tenth of them at the top), the others below one data-driven root.
struct SCategoryCatalog {
    explicit SCategoryCatalog(uint32_t categories) {
        BenchApplication();
        CTQProfile::SetFile(profile.filePath(u"Tavora4.conf"_qs));
        OpenBigCatalog(dir, engine, Folders, FilesPerFolder);
        const uint32_t held = categories / 20;
        others = AddBigCategoryTree(engine, {held / 10, held - held / 10}, FilesPerCategory, Spread);
        AddDataDriven(categories - held - 1);
    }
    void AddDataDriven(uint32_t children) {
        CSQLiteTransaction transaction(engine.DB(), true);
        transaction.BeginTrans();
        CTQGroup root;
        root.Name() = u"Keywords"_qs;
        root.FTITag() = u"dc:subject"_qs;
        static_cast<CTQEngine&>(engine).AddGroup(root);
        dataRoot = root.Oid();
        for (uint32_t i = 0; i < children; ++i) {
            CTQGroup child;
            child.Name() = u"Keyword %1"_qs.arg(i);
            child.FTITag() = root.FTITag();
            child.FTIPattern() = child.Name();
            child.Parent() = dataRoot;
            static_cast<CTQEngine&>(engine).AddGroup(child);
            keywords.push_back(child.Name());
        }
        transaction.Commit();
    }

    QTemporaryDir dir;
    QTemporaryDir profile;
    CTQWinEngine engine;
    SBigCategoryTree others;
    uint32_t dataRoot = 0;
    std::vector<QString> keywords;
};

SCategoryCatalog& Catalog(uint32_t categories) {
    // The mount table, which the engines read again on closing, is made first, so that it
    // outlives the catalogs at the exit.
    static const QString mounts = MountPointOf(QDir::tempPath());
    static std::map<uint32_t, std::unique_ptr<SCategoryCatalog>> made;
    std::unique_ptr<SCategoryCatalog>& catalog = made[categories];
    if (!catalog)
        catalog = std::make_unique<SCategoryCatalog>(categories);
    return *catalog;
}

// The category tree loaded over the catalog in a shown window, the all-images root open;
// with counts, each evaluation of a category is counted.
struct SGroupTree {
    SGroupTree(SCategoryCatalog& catalog, bool counts) : big(catalog) {
        host.engine = &big.engine;
        tree = std::make_unique<CGroupTree>(host);
        tree->resize(400, 800);
        tree->show();
        QApplication::processEvents();
        tree->LoadTree(&big.engine);
        if (tree->ShowsCounts() != counts)
            tree->RunCommand(CGroupTree::IdShowCounts);
        tree->SetEvaluator([this](const CTQGroup& group, CBitVector& files) {
            ++evaluations;
            return group.Calculate(&big.engine.Catalog(), files);
        });
        tree->ItemOf(CGroupTree::AllImages)->setExpanded(true);
        Paint();
    }
    // A paint of the viewport now, as the bare tree's.
    void Paint() {
        tree->viewport()->repaint();
        QApplication::processEvents();
    }
    // The categories of the items in the viewport, top to bottom.
    std::vector<uint32_t> Shown() const {
        std::vector<uint32_t> oids;
        const int bottom = tree->viewport()->height();
        for (QTreeWidgetItem* item = tree->itemAt(0, 0); item && tree->visualItemRect(item).top() < bottom;
             item = tree->itemBelow(item))
            oids.push_back(tree->OidOf(item));
        return oids;
    }

    SCategoryCatalog& big;
    BenchGroupTreeHost host;
    std::unique_ptr<CGroupTree> tree;
    int64_t evaluations = 0;
};

// A bare tree of the catalog's shape: the root, the categories holding files by their
// parents, the data-driven root with its children; the items of the held categories by OID.
struct SBareTree {
    explicit SBareTree(const SCategoryCatalog& catalog) : big(catalog) {
        tree.resize(400, 800);
        tree.show();
        QApplication::processEvents();
    }
    void Paint() {
        tree.viewport()->repaint();
        QApplication::processEvents();
    }
    void Build() {
        tree.clear();
        items.clear();
        auto made = std::make_unique<QTreeWidgetItem>(QStringList{u"All Images"_qs});
        QTreeWidgetItem* root = made.get();
        tree.addTopLevelItem(made.release());
        std::vector<QTreeWidgetItem*> held;
        held.reserve(big.others.ids.size());
        for (size_t i = 0; i < big.others.ids.size(); ++i) {
            const int parent = big.others.parents[i];
            held.push_back(Add(parent < 0 ? root : held[size_t(parent)], big.others.names[i]));
            items.insert(big.others.ids[i], held.back());
        }
        QTreeWidgetItem* keywords = Add(root, u"Keywords"_qs);
        for (const QString& name : big.keywords)
            Add(keywords, name);
        root->setExpanded(true);
    }
    static QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& text) {
        auto item = std::make_unique<QTreeWidgetItem>(QStringList{text});
        parent->addChild(item.get());
        return item.release();
    }

    const SCategoryCatalog& big;
    QTreeWidget tree;
    QHash<uint32_t, QTreeWidgetItem*> items;
};

void BM_LoadTree(benchmark::State& state) {
    SGroupTree shown(Catalog(uint32_t(state.range(0))), false);
    for (auto _ : state)
        shown.tree->LoadTree(&shown.big.engine);
    state.counters["categories"] = double(state.range(0));
}
BENCHMARK(BM_LoadTree)->Arg(2000)->Arg(Large)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_BareTreeOfTheSameShape(benchmark::State& state) {
    SBareTree bare(Catalog(uint32_t(state.range(0))));
    for (auto _ : state)
        bare.Build();
    state.counters["categories"] = double(state.range(0));
}
BENCHMARK(BM_BareTreeOfTheSameShape)
    ->Arg(2000)
    ->Arg(Large)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

// A colour change marks every kept text stale: the paint after it evaluates the shown
// categories again.
void BM_FirstPaintWithCounts(benchmark::State& state) {
    SGroupTree shown(Catalog(Large), true);
    shown.evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.tree->OnDocumentUpdate(HintColorsChanged, nullptr);
        state.ResumeTiming();
        shown.Paint();
    }
    state.counters["shown"] = double(shown.Shown().size());
    state.counters["evaluated"] = double(shown.evaluations) / double(state.iterations());
}
BENCHMARK(BM_FirstPaintWithCounts)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Each category read and its set evaluated and counted, as the tree's count needs.
void BM_EvaluateTheShownCategoriesAlone(benchmark::State& state) {
    SGroupTree shown(Catalog(Large), true);
    const std::vector<uint32_t> oids = shown.Shown();
    CTQWinEngine& engine = shown.big.engine;
    for (auto _ : state)
        for (const uint32_t oid : oids) {
            CTQGroup group;
            engine.GetGroup(oid, group);
            CBitVector files;
            group.Calculate(&engine.Catalog(), files);
            benchmark::DoNotOptimize(files.Count());
        }
    state.counters["shown"] = double(oids.size());
}
BENCHMARK(BM_EvaluateTheShownCategoriesAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The floor of the first paint: a bare tree showing the same rows, with the same texts
// and pictures, painted once.
void BM_PaintOfTheSameRowsInABareTree(benchmark::State& state) {
    SGroupTree shown(Catalog(Large), true);
    QTreeWidget bare;
    bare.resize(shown.tree->size());
    bare.setHeaderHidden(true);
    bare.setUniformRowHeights(true);
    bare.setIconSize(shown.tree->iconSize());
    const std::vector<uint32_t> oids = shown.Shown();
    QTreeWidgetItem* root = nullptr;
    for (const uint32_t oid : oids) {
        const QTreeWidgetItem* item = shown.tree->ItemOf(oid);
        QTreeWidgetItem* row = root ? SBareTree::Add(root, item->text(0)) : nullptr;
        if (!root) {
            auto made = std::make_unique<QTreeWidgetItem>(QStringList{item->text(0)});
            bare.addTopLevelItem(row = root = made.release());
        }
        row->setIcon(0, item->icon(0));
        // A closed branch shows its button, as the tree's does.
        if (item->childCount() != 0 && !item->isExpanded())
            SBareTree::Add(row, item->child(0)->text(0));
    }
    if (root)
        root->setExpanded(true);
    bare.show();
    QApplication::processEvents();
    for (auto _ : state) {
        bare.viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["shown"] = double(oids.size());
}
BENCHMARK(BM_PaintOfTheSameRowsInABareTree)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_HundredPaintsWithCountsUnchanged(benchmark::State& state) {
    SGroupTree shown(Catalog(Large), true);
    shown.evaluations = 0;
    for (auto _ : state)
        for (int i = 0; i < Paints; ++i)
            shown.Paint();
    state.counters["evaluated"] = double(shown.evaluations);
}
BENCHMARK(BM_HundredPaintsWithCountsUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_HundredPaintsOfTheBareTree(benchmark::State& state) {
    SBareTree bare(Catalog(Large));
    bare.Build();
    for (auto _ : state)
        for (int i = 0; i < Paints; ++i)
            bare.Paint();
}
BENCHMARK(BM_HundredPaintsOfTheBareTree)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The categories holding files, all 1,000 of them, each told changed once.
void BM_ThousandCategoryUpdatedHints(benchmark::State& state) {
    SGroupTree shown(Catalog(Large), false);
    const std::vector<uint32_t>& oids = shown.big.others.ids;
    CDocHint hint;
    hint.Class = CatalogChange;
    hint.Code = CategoryUpdated;
    for (auto _ : state)
        for (const uint32_t oid : oids) {
            hint.Id = oid;
            shown.tree->OnDocumentUpdate(HintEngineChange, &hint);
        }
    state.counters["categories"] = double(oids.size());
}
BENCHMARK(BM_ThousandCategoryUpdatedHints)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ThousandGetGroupsAndBareItemUpdates(benchmark::State& state) {
    SBareTree bare(Catalog(Large));
    bare.Build();
    CTQWinEngine& engine = Catalog(Large).engine;
    const std::vector<uint32_t>& oids = Catalog(Large).others.ids;
    for (auto _ : state)
        for (const uint32_t oid : oids) {
            CTQGroup group;
            engine.GetGroup(oid, group);
            bare.items.value(oid)->setText(0, group.Name());
        }
    state.counters["categories"] = double(oids.size());
}
BENCHMARK(BM_ThousandGetGroupsAndBareItemUpdates)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace
