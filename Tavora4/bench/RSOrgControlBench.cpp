// The originals list of a result window with 100,000 originals over the 1,000,000-file
// catalog with stored thumbnails: filling it and scrolling 1,000 pages with a repaint
// each, against a bare list view of as many rows of the same height whose delegate paints
// each visible row's stored thumbnail. Counters: the fill and the 99th-percentile frame
// in milliseconds; the list is to stay within twice the bare view for both.
#include "BigThumbDatabase.h"
#include "DocumentBenchHost.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "match/RSOrgControl.h"
#include "match/ResultPaneFakes.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "match/ResultWndClient.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks run under an SListHost and show the result set from EveryTenthFile, one through
// the real originals list, the other through a plain QListView with BareModel and
// BareThumbDelegate. A pass first times the fill up to the first repaint, then hands the view to
// ScrollFrames. Report turns the collected passes into counters of the same names for both sides.
// The row-to-file rule, 1 + row * 10, is written in EveryTenthFile and again in the delegate, and
// the two must agree.
constexpr uint32_t Originals = 100000;
constexpr int Pages = 1000;

// The lambda runs once, at the first call. Its engine leaves scope before the path is handed to a
// host, so the thumbnails are stored before a document opens the catalog.
const CTQEngine::STQCreateInfo& Catalog() {
    static QTemporaryDir dir;
    static const CTQEngine::STQCreateInfo info = [] {
        const CTQEngine::STQCreateInfo made = MakeBigCatalog(dir, bigthumbs::Folders, bigthumbs::FilesPerFolder);
        CTQImgEngine images;
        CTQEngine core;
        core.Open(made, nullptr, 0);
        bigthumbs::SBigDatabase::StoreThumbs(core, bigthumbs::MakeThumb(dir, images));
        return made;
    }();
    return info;
}

CTQResultSet EveryTenthFile() {
    CTQResultSet set;
    std::vector<STQResultSetEntry>& list = set.Properties().Entries;
    list.resize(Originals);
    for (uint32_t i = 0; i < Originals; ++i) {
        // Row 0 is file 1 and row 99,999 is file 999,991; its match, 999,992, still lies within
        // the catalog's 1,000,000 files.
        const uint32_t oid = 1 + i * 10;
        list[i].Number = i + 1;
        // Folder numbers start at 1. Subtracting 1 from the oid before the division keeps the last
        // file of a folder in that folder: oid FilesPerFolder gives 1, the next oid gives 2.
        list[i].Original = STQFileDescriptor(oid, 1 + (oid - 1) / bigthumbs::FilesPerFolder);
        // The bare side draws this name, so the set has to carry it even though the file has an
        // oid.
        list[i].File.Properties().Name = u"file-%1.jpg"_qs.arg(oid);
        list[i].Matches.push_back({oid + 1, 0, 95.0});
    }
    return set;
}

// Here the originals list is the real pane and the other three are fakes. The lambdas capture this
// and sit in a process-wide factory, so the host may not move and its destructor has to take them
// out again.
struct SListHost {
    SListHost() {
        host.frame.resize(1200, 900);
        SResultPaneFactory& factory = SResultPaneFactory::Get();
        factory.Container = [this] { return std::make_unique<FakeContainer>(log); };
        factory.Originals = [this] {
            auto list = std::make_unique<CRSOrgControl>();
            // Kept for the benchmark while the window takes ownership. It stays null if no
            // originals list is ever requested, which is what the benchmark tests for.
            org = list.get();
            return list;
        };
        factory.Viewer = [this] { return std::make_unique<FakeViewer>(log); };
        factory.InfoStrip = [this] { return std::make_unique<FakeInfoStrip>(log); };
        CTavoraDoc::Services().CreateResultWindow = [](CTavoraDoc& document) { return CResultWnd::Create(document); };
        document = host.Open(Catalog().Path);
    }
    ~SListHost() {
        CTavoraDoc::Services().CreateResultWindow = {};
        SResultPaneFactory::Get() = SResultPaneFactory();
    }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CRSOrgControl* org = nullptr;
    std::shared_ptr<SPaneLog> log = std::make_shared<SPaneLog>();
};

// Scrolls page by page with a repaint each; the 99th-percentile frame in milliseconds.
double ScrollFrames(QAbstractItemView& view) {
    std::vector<double> frames;
    frames.reserve(Pages);
    QScrollBar* bar = view.verticalScrollBar();
    for (int page = 0; page < Pages; ++page) {
        QElapsedTimer timer;
        timer.start();
        // setValue clamps to the maximum, so at the end of a short list further passes would
        // repaint the same page. Scrolling goes on from the current position, not from the top.
        bar->setValue(bar->value() + bar->pageStep());
        // A direct repaint makes the frame's painting happen before the timer is read.
        view.viewport()->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    // With 1,000 sorted frames the index is 999 * 0.99 = 989.01, cut to 989, which leaves the ten
    // slowest frames above the result. Pages must be at least 1, or there would be no frame to
    // read.
    return frames[size_t(double(frames.size() - 1) * 0.99)];
}

// p99_frame_ms is the median of the per-pass percentiles, not a percentile over the frames of all
// passes together. With three passes it is the middle one.
void Report(benchmark::State& state, const std::vector<double>& fills, const std::vector<double>& p99s) {
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["fill_ms"] = median(fills);
    state.counters["p99_frame_ms"] = median(p99s);
}

void BM_OriginalsListFillAndScroll(benchmark::State& state) {
    SListHost host;
    CTQSelector selector;
    selector.Properties().NeedsOriginals = true;
    auto* client = dynamic_cast<CResultWndClient*>(host.document->OpenResultWindow(EveryTenthFile(), selector));
    if (!client || !host.org) {
        state.SkipWithError("no result window");
        return;
    }
    client->Frame().resize(900, 800);
    QCoreApplication::processEvents();
    CRSOrgControl& list = *host.org;
    const uint32_t number = client->Frame().GetResultNumber();
    std::vector<double> fills;
    std::vector<double> p99s;
    int cards = 0;
    for (auto _ : state) {
        // The list's paint counter runs on across passes, so the difference taken at the end gives
        // the cards of this pass, for the fill and the scrolling together. The last pass's figure
        // is the one reported.
        const int before = list.PaintCount();
        QElapsedTimer timer;
        timer.start();
        list.ShowResult(number);
        list.GetListView().viewport()->repaint();
        fills.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Runs after the fill has been read, so fill_ms is free of it, while the benchmark's own
        // time covers both.
        p99s.push_back(ScrollFrames(list.GetListView()));
        cards = list.PaintCount() - before;
    }
    Report(state, fills, p99s);
    state.counters["cards_painted"] = cards;
    // Reported so that it can be compared with the 137 given to the bare benchmark; if the card
    // height changes, that argument has to follow.
    state.counters["item_height"] = list.GetItemHeight();
    host.document->CloseResultWindow(client->EntryId(), true);
}
BENCHMARK(BM_OriginalsListFillAndScroll)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Rows of one height whose delegate paints the row's stored thumbnail.
class BareModel : public QAbstractListModel {
public:
    explicit BareModel(int height) : m_height(height) {}
    // A valid parent has no children, as a flat list model must answer.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(Originals); }
    // Supplies the row height and nothing else; picture and name come from the delegate. The width
    // of 1 goes unused, since the delegate takes the width from the view.
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::SizeHintRole && index.isValid() ? QVariant(QSize(1, m_height)) : QVariant();
    }

private:
    int m_height;
};

class BareThumbDelegate : public QStyledItemDelegate {
public:
    // Keeps references to both arguments, so engine and names must outlive the delegate.
    BareThumbDelegate(CTQWinEngine& engine, const std::vector<QString>& names) : m_engine(engine), m_names(names) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Counted before the lookup, so a row without a stored thumbnail counts too, though it
        // then draws neither picture nor name.
        ++painted;
        CTQThumb thumb;
        // Row 3 asks for file 1 + 3 * 10 = 31, the same file EveryTenthFile puts there.
        if (m_engine.GetThumb(1 + uint32_t(index.row()) * 10, thumb) != TQErr::Ok)
            return;
        std::unique_ptr<QImage> bitmap;
        CTQWinEngine::SScaleInfo scale;
        if (m_engine.ExtractThumb(thumb, bitmap, 100, scale, nullptr, true) == TQErr::Ok && bitmap)
            painter->drawImage(option.rect.topLeft() + QPoint(4, 4), *bitmap);
        painter->drawText(option.rect.adjusted(170, 4, -4, -4), m_names[size_t(index.row())]);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(option.rect.width(), index.data(Qt::SizeHintRole).toSize().height());
    }
    // mutable because paint is const.
    mutable int painted = 0;

private:
    CTQWinEngine& m_engine;
    const std::vector<QString>& m_names;
};

// The same rows with the height the originals list gives its cards.
void BM_BareThumbListFillAndScroll(benchmark::State& state) {
    SListHost host;
    CTQWinEngine& engine = *host.document->GetWinEngine();
    const CTQResultSet set = EveryTenthFile();
    std::vector<double> fills;
    std::vector<double> p99s;
    // At 137 pixels a row the list is 13.7 million pixels high. A thousand pages of about 800
    // pixels cover some 800,000, so the scrolling does not run into the end.
    const int height = int(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Collecting the names belongs to the timed fill; the result set itself was built before
        // the loop.
        std::vector<QString> names;
        names.reserve(set.Properties().Entries.size());
        for (const STQResultSetEntry& entry : set.Properties().Entries)
            names.push_back(entry.File.Properties().Name);
        BareModel model(height);
        // A view owns neither its model nor its delegate. Declared before the list, both are
        // destroyed after it.
        BareThumbDelegate delegate(engine, names);
        QListView list;
        list.setUniformItemSizes(true);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.setItemDelegate(&delegate);
        list.setModel(&model);
        list.resize(400, 800);
        list.show();
        QCoreApplication::processEvents();
        list.viewport()->repaint();
        fills.push_back(double(timer.nsecsElapsed()) / 1e6);
        p99s.push_back(ScrollFrames(list));
        // The delegate is new in each pass, so its count needs no difference.
        rows = delegate.painted;
    }
    Report(state, fills, p99s);
    state.counters["rows_painted"] = rows;
}
BENCHMARK(BM_BareThumbListFillAndScroll)->Arg(137)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
