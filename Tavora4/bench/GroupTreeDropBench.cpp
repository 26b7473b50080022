// The category tree's drops over a catalog of 1,000,000 files: a copy-drop of 100,000 files
// onto a category and a move-drop of the same back out of its thumbnails, against the
// category calls with the same list and the writes called directly; and the copy of a
// category tree of 1,000 categories against the same category adds in a loop.
#include "BenchApplication.h"
#include "BenchGroupTreeHost.h"
#include "BigWinCatalog.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "dbwindow/DragEvents.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupTreeDropTarget.h"
#include "document/TQOleDataSource.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t DroppedFiles = 100000;
constexpr uint32_t Branches = 10;
constexpr uint32_t Leaves = 99;

// The catalog with the categories "Source" (holding the dropped files), "Target" and the
// tree to copy ("Tree" with ten branches of 99 leaves, 1,000 categories), and the payload
// of the dropped files.
struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    uint32_t source = 0;
    uint32_t target = 0;
    uint32_t copyTree = 0;
    uint32_t into = 0;
    std::vector<uint32_t> files;
    std::unique_ptr<QMimeData> payload;

    SCatalog() {
        BenchApplication();
        OpenBigCatalog(dir, engine, Folders, FilesPerFolder);
        for (uint32_t file = 1; file <= DroppedFiles; ++file)
            files.push_back(file * 7);
        source = Add(u"Source"_qs, 0, files);
        target = Add(u"Target"_qs, 0, {});
        into = Add(u"Into"_qs, 0, {});
        copyTree = Add(u"Tree"_qs, 0, {});
        for (uint32_t branch = 0; branch < Branches; ++branch) {
            const uint32_t parent = Add(u"Branch %1"_qs.arg(branch), copyTree, {});
            for (uint32_t leaf = 0; leaf < Leaves; ++leaf)
                Add(u"Leaf %1"_qs.arg(leaf), parent, {});
        }
        CTQOleDataSource data(&engine);
        data.SetItems(files);
        data.CacheFormats(CTQOleDataSource::FormatOwn);
        payload = data.TakeData();
    }
    uint32_t Add(const QString& name, uint32_t parent, const std::vector<uint32_t>& held) {
        CTQGroup group;
        group.Name() = name;
        group.Parent() = parent;
        for (uint32_t file : held)
            group.Images().Set(file);
        engine.AddGroup(group);
        return group.Oid();
    }
    void Assign(uint32_t category, const std::vector<uint32_t>& held) {
        CTQGroup group;
        engine.GetGroup(category, group);
        group.Images() = CBitVector();
        for (uint32_t file : held)
            group.Images().Set(file);
        engine.SetGroup(group);
    }
};

SCatalog& Big() {
    static SCatalog big;
    return big;
}

// The category tree over the catalog, bound as on opening, for one benchmark: the window
// goes before the application does.
struct STree {
    explicit STree(SCatalog& catalog) : big(catalog) {
        host.engine = &big.engine;
        host.thumbs = &thumbs;
        tree = std::make_unique<CGroupTree>(host);
        tree->resize(400, 800);
        tree->show();
        tree->LoadTree(&big.engine);
        tree->OnDocumentUpdate(2, nullptr);
    }
    // Drops the payload on the category, the files dragged from the shown category's
    // thumbnails.
    Qt::DropAction Drop(uint32_t category, Qt::KeyboardModifiers keys) {
        QTreeWidgetItem* item = tree->ItemOf(category);
        tree->scrollToItem(item);
        const QPoint point = tree->visualItemRect(item).topLeft() + QPoint(4, 4);
        DragEvents::Enter(tree->viewport(), *big.payload, point, keys);
        DragEvents::Over(tree->viewport(), *big.payload, point, keys);
        return DragEvents::Drop(tree->viewport(), *big.payload, point, keys);
    }

    SCatalog& big;
    BenchGroupTreeHost host;
    QObject thumbs;
    std::unique_ptr<CGroupTree> tree;
};

// Outside the timing: the target and the source hold these files before each run.
void Prepare(benchmark::State& state, SCatalog& big, const std::vector<uint32_t>& inTarget,
             const std::vector<uint32_t>& inSource) {
    state.PauseTiming();
    big.Assign(big.target, inTarget);
    big.Assign(big.source, inSource);
    state.ResumeTiming();
}

void BM_CopyDropOfFiles(benchmark::State& state) {
    SCatalog& big = Big();
    STree shown(big);
    shown.tree->SelectCategory(big.source);
    for (auto _ : state) {
        Prepare(state, big, {}, big.files);
        shown.Drop(big.target, Qt::ControlModifier);
    }
    state.counters["files"] = double(big.files.size());
}
BENCHMARK(BM_CopyDropOfFiles)->Unit(benchmark::kMillisecond);

void BM_CopyDirect(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        Prepare(state, big, {}, big.files);
        CTQGroup group;
        big.engine.GetGroup(big.target, group);
        group.AddImage(&big.engine.Catalog(), big.files);
        big.engine.SetGroup(group);
    }
    state.counters["files"] = double(big.files.size());
}
BENCHMARK(BM_CopyDirect)->Unit(benchmark::kMillisecond);

// The files go back out of the target's own thumbnails into the source.
void BM_MoveDropOfFiles(benchmark::State& state) {
    SCatalog& big = Big();
    STree shown(big);
    CGroupTreeDropTarget::SetSourceLookup([&shown](const QDropEvent&) { return &shown.thumbs; });
    shown.tree->SelectCategory(big.target);
    shown.host.shown = big.target;
    for (auto _ : state) {
        Prepare(state, big, big.files, {});
        shown.Drop(big.source, Qt::NoModifier);
    }
    CGroupTreeDropTarget::SetSourceLookup(nullptr);
    state.counters["files"] = double(big.files.size());
}
BENCHMARK(BM_MoveDropOfFiles)->Unit(benchmark::kMillisecond);

void BM_MoveDirect(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        Prepare(state, big, big.files, {});
        CTQGroup from;
        CTQGroup to;
        big.engine.GetGroup(big.target, from);
        big.engine.GetGroup(big.source, to);
        from.RemoveImage(big.files);
        to.AddImage(&big.engine.Catalog(), big.files);
        big.engine.SetGroup(to);
        big.engine.SetGroup(from);
    }
    state.counters["files"] = double(big.files.size());
}
BENCHMARK(BM_MoveDirect)->Unit(benchmark::kMillisecond);

// Each run copies below its own fresh category, so that no name is taken.
void BM_CopyCategoryTree(benchmark::State& state) {
    SCatalog& big = Big();
    STree shown(big);
    uint32_t run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t below = big.Add(u"Copy %1"_qs.arg(++run), big.into, {});
        state.ResumeTiming();
        shown.tree->MoveCopyCategory(big.copyTree, below, CGroupTree::OpCopy);
    }
    state.counters["categories"] = double(1 + Branches * (1 + Leaves));
}
BENCHMARK(BM_CopyCategoryTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddCategoryTreeDirect(benchmark::State& state) {
    SCatalog& big = Big();
    uint32_t run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t below = big.Add(u"Direct %1"_qs.arg(++run), big.into, {});
        state.ResumeTiming();
        const uint32_t top = big.Add(u"Tree"_qs, below, {});
        for (uint32_t branch = 0; branch < Branches; ++branch) {
            const uint32_t parent = big.Add(u"Branch %1"_qs.arg(branch), top, {});
            for (uint32_t leaf = 0; leaf < Leaves; ++leaf)
                big.Add(u"Leaf %1"_qs.arg(leaf), parent, {});
        }
    }
    state.counters["categories"] = double(1 + Branches * (1 + Leaves));
}
BENCHMARK(BM_AddCategoryTreeDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
