// The matches pane of a result window showing one original with 100,000 matches over a
// catalog of as many files: sorting them by name, showing them, counting them and totalling
// 10,000 selected ones, against the sorter on the same list plus a bare list view filled
// with as many rows; and a repaint of the pane's caption against a bare gradient fill with
// the same two texts, both painted into an image of their size. The pane is to stay within 1.5 times its baseline, the caption within
// twice its own.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQSorter.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIWinDefs.h"
#include "match/RSCaption.h"
#include "match/RSContainer.h"
#include "match/ResultPaneFakes.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "match/ResultWndClient.h"
#include "shell/ResultEntry.h"
#include "shell/RessourceCache.h"
#include "thumbs/ThumbWindowMessage.h"

#include <QElapsedTimer>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Two pairs of benchmarks share these helpers. SPaneHost installs the pane factories and the
// window service, opens the catalog and registers the sort preset; the pane benchmark then opens a
// window through the document and reaches its CRSContainer through the pointer that the factory
// lambda stored. Both contestants of that pair start a pass from the same reversed list and sort
// by the definition from ByName, so their show_ms counters compare directly. The caption pair
// needs no document, just the application object, and renders widgets of 900 by 40 into images.
constexpr uint32_t Files = 100000;
constexpr uint32_t Selected = 10000;

// Built on the first call and kept until the program ends, so later hosts open the same files. dir
// has to be initialised before info, which is made inside it. The two factors must multiply to
// Files: 100 times 100,000 / 100 = 1,000 gives 100,000.
const CTQEngine::STQCreateInfo& Catalog() {
    static QTemporaryDir dir;
    static const CTQEngine::STQCreateInfo info = MakeSettledBigCatalog(dir, 100, Files / 100);
    return info;
}

// Every file of the catalog as a match of the first, last name first.
std::vector<STQRSEntry> ReversedMatches() {
    // Entry i gets oid Files - i, from 100,000 at i = 0 down to 1 at i = 99,999. No oid is 0, and
    // file 1, the original, closes its own match list.
    std::vector<STQRSEntry> matches(Files);
    for (uint32_t i = 0; i < Files; ++i)
        matches[i] = {Files - i, 0, 90.0};
    return matches;
}

// The entry number and the original's file are both 1, the value the pane benchmark passes to
// ShowOriginal.
CTQResultSet OneOriginal() {
    CTQResultSet set;
    STQResultSetEntry entry;
    entry.Number = 1;
    entry.Original = STQFileDescriptor(1, 1);
    entry.Matches = ReversedMatches();
    set.Properties().Entries.push_back(std::move(entry));
    return set;
}

// The definition's name is what ties it to the host: SPaneHost passes the same string as default
// definition and as preset, so a change here must be made there too. The sort rule itself is that
// of a default-constructed item.
CTQSortDefinition ByName() {
    CTQSortDefinition definition;
    definition.Name() = u"By name"_qs;
    definition.Items().push_back(STQSortItemDefinition());
    return definition;
}

// Real matches pane, fake neighbours. The factory lambdas capture this, so the host must stay at
// its address while they are installed. The factories go in before a result window is opened,
// since that is when panes are made.
struct SPaneHost {
    SPaneHost() {
        host.frame.resize(1200, 900);
        SResultPaneFactory& factory = SResultPaneFactory::Get();
        factory.Container = [this] {
            // The raw pointer is kept before ownership leaves with the return. It is valid just as
            // long as the window that owns the pane, and a further window would overwrite it.
            auto pane = std::make_unique<CRSContainer>();
            container = pane.get();
            return pane;
        };
        factory.Originals = [this] { return std::make_unique<FakeOrgControl>(log); };
        factory.Viewer = [this] { return std::make_unique<FakeViewer>(log); };
        factory.InfoStrip = [this] { return std::make_unique<FakeInfoStrip>(log); };
        CTavoraDoc::Services().CreateResultWindow = [](CTavoraDoc& document) { return CResultWnd::Create(document); };
        // A failed open leaves document null and the sort setup undone; the benchmarks test for
        // that before they use the host.
        document = host.Open(Catalog().Path);
        if (!document)
            return;
        CTQWinEngine& engine = *document->GetWinEngine();
        // The definition is registered first, because the two lines after it refer to it by name
        // alone.
        engine.SetSortDefinitions({ByName()});
        engine.SetDefaulSortDefinition(u"By name"_qs);
        document->Workspace().m_strSortPreset2 = u"By name"_qs;
    }
    ~SPaneHost() {
        // The service and the factory are shared by the whole process. Left in place, the
        // factory's lambdas would point into a destroyed host when the next benchmark opens a
        // window.
        CTavoraDoc::Services().CreateResultWindow = {};
        SResultPaneFactory::Get() = SResultPaneFactory();
    }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CRSContainer* container = nullptr;
    std::shared_ptr<SPaneLog> log = std::make_shared<SPaneLog>();
};

// Gives 1, 11, 21 and so on to 99,991. That is 10,000 oids, so both loop limits are reached
// together; with a larger Selected the catalog's end would stop it early.
std::vector<uint32_t> EveryTenth() {
    std::vector<uint32_t> files;
    for (uint32_t oid = 1; oid <= Files && files.size() < Selected; oid += 10)
        files.push_back(oid);
    return files;
}

// Works on a copy, so the caller's order stays. Three values yield index 1, the middle one; an
// even count yields the upper of the two middle values, and an empty list 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_MatchesPaneShowOriginal(benchmark::State& state) {
    SPaneHost host;
    if (!host.document) {
        state.SkipWithError("no database");
        return;
    }
    // The cast gives null both when no window came back and when it is of another type, so one
    // test covers the two cases.
    auto* client = dynamic_cast<CResultWndClient*>(host.document->OpenResultWindow(OneOriginal(), CTQSelector()));
    if (!client || !host.container) {
        state.SkipWithError("no result window");
        return;
    }
    // Resize and pending events are dealt with here so that the first layout does not fall into
    // the first timed pass.
    client->Frame().resize(1000, 800);
    QCoreApplication::processEvents();
    CRSContainer& pane = *host.container;
    SResultEntry* record = host.document->FindResultEntry(client->EntryId());
    const std::vector<uint32_t> selection = EveryTenth();
    std::vector<double> times;
    for (auto _ : state) {
        // The list is put back to last name first with the clock stopped, so a pass never starts
        // from an order the previous one left behind.
        state.PauseTiming();
        record->ResultSet.Properties().Entries.front().Matches = ReversedMatches();
        state.ResumeTiming();
        // A second clock beside the benchmark's own, over the same calls, whose readings feed the
        // median in show_ms. Nanoseconds divided by 1e6 are milliseconds.
        QElapsedTimer timer;
        timer.start();
        pane.ShowOriginal(1, false);
        pane.GetThumbWindow().SelectFiles(selection);
        // The message carries the address of this local, so it has to be handled before the pass
        // ends.
        SThumbWindowMessage focus{&pane.GetThumbWindow(), selection.front()};
        KSWindowMessageEvent::Send(&pane, CThumbWindow::Message(), CThumbWindow::NotifyFocus,
                                   reinterpret_cast<intptr_t>(&focus));
        // repaint paints at once, which keeps the painting inside the measured span; update would
        // merely queue it.
        pane.GetThumbWindow().repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["show_ms"] = Median(times);
    // Read from the caption after the last pass: 10,000 here shows that the selection really
    // travelled from the thumb window to the caption.
    state.counters["selected"] = pane.GetCaption().GetSelectionCount();
    host.document->CloseResultWindow(client->EntryId(), true);
}
BENCHMARK(BM_MatchesPaneShowOriginal)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The sorter on the same list, then a bare list view filled with the names of as many rows.
void BM_SorterAndBareList(benchmark::State& state) {
    SPaneHost host;
    if (!host.document) {
        state.SkipWithError("no database");
        return;
    }
    CTQWinEngine& engine = *host.document->GetWinEngine();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<STQRSEntry> matches = ReversedMatches();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        CTQSorter sorter;
        sorter.Create(&static_cast<CTQEngine&>(engine), ByName());
        sorter.Sort(matches, false);
        QStringList names;
        names.reserve(int(matches.size()));
        for (const STQRSEntry& match : matches)
            names.push_back(QString::number(match.Oid));
        // The model is declared before the view, so the view is destroyed first and never refers
        // to a dead model.
        QStringListModel model(names);
        QListView list;
        // Lets the view take one row's size for the rest instead of measuring 100,000 rows.
        list.setUniformItemSizes(true);
        list.setModel(&model);
        list.resize(1000, 700);
        list.show();
        list.repaint();
        // Taken before the view, model and names are destroyed, so show_ms leaves out a teardown
        // that the benchmark's own time includes.
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["show_ms"] = Median(times);
}
BENCHMARK(BM_SorterAndBareList)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

const QString Title = QStringLiteral("Results for Interactive Selection [1] (3 results)");
// Drawn as one string by the bare caption, while the real one receives the parts: "5 images", 2
// selected and 1,048,576 bytes, which is 1,024 times 1,024 and so 1,024.00 KB.
const QString Info = QStringLiteral("5 images  (2 / 1,024.00 KB)");

void BM_CaptionRepaint(benchmark::State& state) {
    // Widgets need a QApplication first; the reference itself is not used further.
    QApplication& qt = BenchApplication();
    (void)qt;
    CTavoraApp app;
    app.GetResourceCache().Load();
    QWidget parent;
    CRSCaption caption;
    caption.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 900, 40}, &parent, 3302);
    caption.SetTitle(Title);
    caption.SetInfoText(u"5 images"_qs);
    caption.SetSelectionTotals(2, 1'048'576, 0);
    parent.resize(900, 40);
    parent.show();
    // The image is allocated once outside the loop, leaving just the rendering to be timed.
    QImage target(caption.size(), QImage::Format_RGB32);
    for (auto _ : state)
        caption.render(&target);
}
BENCHMARK(BM_CaptionRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A gradient from one colour to another with the title on the left and the info on the right.
class BareCaption : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor(120, 120, 230));
        gradient.setColorAt(1, QColor(0, 0, 160));
        painter.fillRect(rect(), gradient);
        painter.setPen(Qt::white);
        // An inset of 8 on each side leaves 884 by 24 of the 900 by 40 caption for both texts.
        const QRect area = rect().adjusted(8, 8, -8, -8);
        painter.setFont(m_bold);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Title);
        painter.setFont(font());
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Info);
    }

private:
    // Made once with the widget, so paints do not pay for building the font.
    QFont m_bold{u"Arial"_qs, 10, QFont::DemiBold};
};

void BM_BareGradientCaption(benchmark::State& state) {
    QApplication& qt = BenchApplication();
    (void)qt;
    // Declared before the caption so that the caption is destroyed first and detaches itself. The
    // other way round, the parent would delete a child that lives on the stack.
    QWidget parent;
    BareCaption caption;
    caption.setParent(&parent);
    caption.setGeometry(0, 0, 900, 40);
    parent.resize(900, 40);
    parent.show();
    QImage target(caption.size(), QImage::Format_RGB32);
    for (auto _ : state)
        caption.render(&target);
}
BENCHMARK(BM_BareGradientCaption)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
