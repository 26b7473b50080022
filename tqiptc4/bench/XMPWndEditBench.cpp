// Editing in the XMP grid over the packet of 20,000 properties: one value edited, committed
// and refilled with aliases on, against setting the value and walking the packet into a
// bare tree widget; and the thesaurus command's marked list over a bag of 10,000 keywords
// and a keyword list of 100,000 entries, against building the same list with a hash map,
// with the whole command (the list, the bag rewritten and the refill) beside them.
#include "BenchWidgets.h"
#include "XMPBenchPacket.h"
#include "editors/xmp/XMPWnd.h"

#include "TQIPTC.h"
#include "TQXMP.h"

#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>

namespace {

using xmpbench::kDC;
using xmpbench::Numbered;
using xmpbench::SBenchPacket;

// Schema of the property that both edit benchmarks change; b7 in the path b7:p100 is its prefix.
constexpr char kEdited[] = "http://example.com/bench/ns7/";

// The grid works on the caller's xmp through the pointer given to Fill, and edits are written back
// into it. The packet therefore has to outlive the grid, which is why the benchmarks declare it
// first.
std::unique_ptr<tqeditors::CXMPWnd> MakeGrid(CTQXMP& xmp) {
    auto grid = std::make_unique<tqeditors::CXMPWnd>();
    grid->Create(QStringLiteral("grid"), 0, QRect(0, 0, 600, 800), nullptr, 1);
    grid->Fill(&xmp, false, true, {}, {}, false);
    return grid;
}

// Scans from the first row below the fixed ones and compares both schema and path, since a path
// alone need not identify a property. Rows without a record are passed over, and -1 means no
// match. The edit and command benchmarks call it inside their timed loops, so the scan is part of
// their figures.
int32_t RowOf(tqeditors::CXMPWnd& grid, const std::string& schema, const std::string& path) {
    for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const tqeditors::SXMPGridRow* record = grid.FindRowRecord(row);
        if (record && record->schema == schema && record->path == path)
            return row;
    }
    return -1;
}

// Opens the value cell's editor, types and presses Enter; the commit arrives from the loop.
void EditOnce(tqeditors::CXMPWnd& grid, int32_t row, const QString& text) {
    grid.SetRow(row);
    grid.SetCol(1);
    grid.EditCell();
    grid.SetEditText(text);
    // The open cell editor holds the focus within the view, so Enter goes to it; if nothing has
    // the focus, the view itself gets the key.
    QWidget* editor = grid.View()->focusWidget();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor ? editor : grid.View(), &enter);
    // Runs the queued commit and the refill it causes. Without it the next search would run over
    // rows that do not yet show this edit.
    QCoreApplication::processEvents();
}

void BM_GridEditCommitRefill(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket packet;
    auto grid = MakeGrid(packet.xmp);
    const std::string path = std::string("b7:p") + "100";
    int n = 0;
    // The row is looked up anew in each pass because the refill rebuilds the rows. The counter
    // makes each text differ from the one before, so no pass commits an unchanged value.
    for (auto _ : state) {
        const int32_t row = RowOf(*grid, kEdited, path);
        if (row < 0)
            return state.SkipWithError("no row");
        EditOnce(*grid, row, QStringLiteral("edited %1").arg(++n));
    }
    // Reads the property back from the packet rather than from the grid, which proves that the
    // commit reached the data: after 12 passes it must hold "edited 12".
    std::string value;
    packet.xmp.GetField(kEdited, path, value);
    if (value != "edited " + std::to_string(n))
        state.SkipWithError("the edit did not arrive");
    state.counters["rows"] = grid->Rows();
}
BENCHMARK(BM_GridEditCommitRefill)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The baseline for the grid edit: the same property gets the same series of texts, but directly
// through SetField, and the tree is emptied and refilled with no editor or commit involved.
void BM_SetFieldAndIterateIntoTreeWidget(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket packet;
    QTreeWidget tree;
    tree.setColumnCount(2);
    int n = 0;
    for (auto _ : state) {
        packet.xmp.SetField(kEdited, "b7:p100", "edited " + std::to_string(++n));
        tree.clear();
        xmpbench::WalkIntoTree(packet.xmp.XMPMeta(), {}, {}, nullptr, tree);
    }
}
BENCHMARK(BM_SetFieldAndIterateIntoTreeWidget)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// A keyword list of 100,000 entries, the bag's 10,000 keywords at its end.
struct SThesaurus {
    // Declared before iptc, so the folder exists when iptc is initialised with its path and is
    // removed only after iptc is destroyed.
    QTemporaryDir folder;
    CIPTC iptc;
    QList<CTQProperty> list;

    SThesaurus() {
        iptc.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), folder.path());
        list.reserve(100000);
        // Numbers run downwards: i = 0 gives 99999 and i = 99999 gives 0, so numbers 9999 to 0
        // fill the last 10,000 places and a search from the front has to pass 90,000 entries
        // first.
        for (int i = 0; i < 100000; ++i) {
            CTQProperty value;
            value.SetString(QString::fromLatin1(Numbered("keyword ", 99999 - i)));
            list.append(value);
        }
        // BM_ThesaurusCommand reaches the list through iptc, while the other two thesaurus
        // benchmarks read the list member directly.
        iptc.SetUserList(25, list);
    }
};

// Built on the first call and shared from then on. Callers fetch it ahead of their timed loop, so
// building 100,000 entries does not count towards a result.
SThesaurus& Thesaurus() {
    static SThesaurus thesaurus;
    return thesaurus;
}

void BM_ThesaurusChoices(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket packet;
    auto grid = MakeGrid(packet.xmp);
    SThesaurus& thesaurus = Thesaurus();
    for (auto _ : state)
        benchmark::DoNotOptimize(grid->BuildChoices(thesaurus.list, kDC, "dc:subject"));
    // This extra call comes after the loop and is not timed; the count can be compared with the
    // one BM_MarkedListWithUnorderedMap reports.
    state.counters["entries"] = double(grid->BuildChoices(thesaurus.list, kDC, "dc:subject").size());
}
BENCHMARK(BM_ThesaurusChoices)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Uses no widgets and so needs no QApplication check.
void BM_MarkedListWithUnorderedMap(benchmark::State& state) {
    SBenchPacket packet;
    SThesaurus& thesaurus = Thesaurus();
    using Entry = std::pair<QString, bool>;
    size_t entries = 0;
    for (auto _ : state) {
        std::vector<Entry> marked;
        marked.reserve(size_t(thesaurus.list.size()));
        // Maps a text to its position in marked. Both containers are made inside the loop, so
        // their allocation is timed too.
        std::unordered_map<QString, size_t> index;
        index.reserve(size_t(thesaurus.list.size()));
        for (const CTQProperty& value : thesaurus.list) {
            index.emplace(value.Text(), marked.size());
            marked.emplace_back(value.Text(), false);
        }
        // Visits just the direct children of dc:subject, which are the keywords of the bag.
        SXMPIterator items(packet.xmp.XMPMeta(), kDC, "dc:subject", kXMP_IterJustChildren);
        std::string schema, path, item;
        while (items.Next(&schema, &path, &item)) {
            const QString text = CTQXMP::UTF82Unicode(item);
            // One call both looks up and inserts. A keyword equal to the last list entry finds
            // position 99999 and marks that entry; one absent from the list is stored with
            // position 100000, the current size, and appended there already marked.
            const auto [at, added] = index.emplace(text, marked.size());
            if (added)
                marked.emplace_back(text, true);
            else
                marked[at->second].second = true;
        }
        entries = marked.size();
        benchmark::DoNotOptimize(marked);
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_MarkedListWithUnorderedMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The whole command with the choice taken as offered: the list, the bag rewritten, the refill.
void BM_ThesaurusCommand(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    SBenchPacket packet;
    auto grid = MakeGrid(packet.xmp);
    grid->SetIPTC(&Thesaurus().iptc);
    // The chooser is shared by all grids, so the previous one is kept and put back after the loop.
    // This one returns true without touching the choices, which accepts them as offered and opens
    // no dialog.
    const auto old = tqeditors::CXMPWnd::SetChooser(
        [](uint32_t, QList<tqeditors::CXMPWnd::SChoice>&, bool&, QWidget*) { return true; });
    for (auto _ : state) {
        // The command works on the current row, so the bag's first item is found and selected
        // again after each refill.
        const int32_t row = RowOf(*grid, kDC, "dc:subject[1]");
        if (row < 0)
            return state.SkipWithError("no row");
        grid->SetRow(row);
        grid->OnCommand(tqeditors::CXMPWnd::IdThesaurus);
    }
    tqeditors::CXMPWnd::SetChooser(old);
    // Shows how many keywords the bag holds after the rewrites.
    state.counters["items"] = packet.xmp.XMPMeta().CountArrayItems(kDC, "dc:subject");
}
BENCHMARK(BM_ThesaurusCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

} // namespace
