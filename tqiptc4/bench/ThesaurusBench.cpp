// The thesaurus windows over 100,000 entries against what they cannot avoid: the synonym
// editor's loading against a bare hidden tree filled and sorted once, the thesaurus
// dialog's opening and case-blind clean-up against a list fill and one hash-set pass, and a
// search that reaches the last term against a plain scan of the labels.
#include "BenchWidgets.h"
#include "TQMessageBox.h"
#include "editors/iptc/DlgIPTCTextPreset.h"
#include "editors/iptc/DlgSynonymEditor.h"
#include "editors/iptc/DlgThesaurusManager.h"

#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <unordered_set>

namespace {

// Shared by the dialogs and their bare counterparts, so both sides work on the same amount.
// TermText depends on its value: see the limits there.
constexpr int Terms = 100000;

CTQProperty Value(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

// Terms in an order that differs from the sorted one, the last one alone under its letter.
QString TermText(int i) {
    // 7919 shares no factor with 100,000, so the product modulo Terms gives a different number for
    // each i: 1 gives "Term 007919", 13 gives 102,947 and so "Term 002947". A count divisible by
    // 7919 would produce duplicates, and beyond about 271,000 terms the int product would
    // overflow. The last index would have given 92081; "Zebra" takes its place, so no term has
    // that number.
    return i == Terms - 1 ? QStringLiteral("Zebra") : QStringLiteral("Term %1").arg((i * 7919) % Terms, 6, 10, QChar(u'0'));
}

// Built on the first call and shared afterwards. With three synonyms per term it comes to 400,000
// labels.
const CIPTC::SynonymMap& SynonymMap() {
    static const CIPTC::SynonymMap map = [] {
        CIPTC::SynonymMap made;
        for (int i = 0; i < Terms; ++i) {
            // The lookup creates the empty list. As the terms are all different, each list is
            // filled in one turn and ends with three entries.
            QList<CTQProperty>& synonyms = made[Value(TermText(i))];
            // The number is the loop index and not the one in the term: "Term 007919" gets
            // "Synonym 1 0" to "Synonym 1 2".
            for (int j = 0; j < 3; ++j)
                synonyms.append(Value(QStringLiteral("Synonym %1 %2").arg(i).arg(j)));
        }
        return made;
    }();
    return map;
}

// Every tenth entry is in lower case, such as "term 079190" for index 10, so a case-blind
// comparison has real folding to do. No two entries are equal even when case is ignored.
QList<CTQProperty> Entries() {
    QList<CTQProperty> entries;
    for (int i = 0; i < Terms; ++i)
        entries.append(Value(i % 10 == 0 ? TermText(i).toLower() : TermText(i)));
    return entries;
}

void BM_SynonymEditorLoad(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    // The dialog takes a pointer to a map it may change, so it gets a copy and the shared one
    // stays as built. The copying is outside the timing.
    CIPTC::SynonymMap map = SynonymMap();
    for (auto _ : state) {
        // Construction, loading and destruction of the dialog all fall within the iteration.
        // Calling OnInitDialog directly fills it without running it modally.
        tqeditors::CDlgSynonymEditor dialog(&map, nullptr);
        dialog.OnInitDialog();
        benchmark::DoNotOptimize(dialog.Tree()->topLevelItemCount());
    }
}
// Fixed counts keep the run short: three iterations per repetition, where the library would
// otherwise pick the number itself.
BENCHMARK(BM_SynonymEditorLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_BareTreeFillAndSort(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const CIPTC::SynonymMap& map = SynonymMap();
    for (auto _ : state) {
        QTreeWidget tree;
        tree.hide();
        QList<QTreeWidgetItem*> items;
        items.reserve(Terms);
        for (const auto& [term, synonyms] : map) {
            // The item is held by a unique_ptr until its children are attached, then released into
            // the list; the tree becomes the owner when the list is added and deletes the items at
            // the end of the iteration.
            auto item = std::make_unique<QTreeWidgetItem>(QStringList{term.String()});
            for (const CTQProperty& synonym : synonyms)
                item->addChild(std::make_unique<QTreeWidgetItem>(QStringList{synonym.String()}).release());
            items.append(item.release());
        }
        // Adding all items in one call and sorting only afterwards avoids keeping the order up for
        // each insertion.
        tree.addTopLevelItems(items);
        tree.sortItems(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_BareTreeFillAndSort)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ThesaurusOpenAndCleanUp(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const QList<CTQProperty> entries = Entries();
    // Answers any message box with OK at once; a real one would wait for a click and stall the
    // run. The previous handler is kept because the setting outlives this function.
    const TQMessageBox::Handler old = TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
    for (auto _ : state) {
        tqeditors::CDlgIPTCTextPreset dialog(entries, QString(), false, nullptr, nullptr);
        dialog.OnInitDialog();
        // Must be queued before the command below, which runs the options dialog modally and
        // returns only after it closes. The zero timer fires once that dialog's event loop turns,
        // when it is the active modal widget.
        QTimer::singleShot(0, [] {
            auto* options = dynamic_cast<tqeditors::CDlgThesaurusManager*>(QApplication::activeModalWidget());
            options->ActionButton(tqeditors::CDlgThesaurusManager::ActionCleanUp)->setChecked(true);
            options->CaseButton(tqeditors::CDlgThesaurusManager::CaseInsensitive)->setChecked(true);
            // Accepting ends the modal loop and lets OnCommand go on to the clean-up with the
            // options just checked.
            options->accept();
        });
        dialog.OnCommand(tqeditors::CDlgIPTCTextPreset::IdReorder);
        benchmark::DoNotOptimize(dialog.List()->count());
    }
    TQMessageBox::SetHandler(old);
}
BENCHMARK(BM_ThesaurusOpenAndCleanUp)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_BareListFillAndHashPass(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const QList<CTQProperty> entries = Entries();
    for (auto _ : state) {
        QListWidget list;
        QStringList texts;
        for (const CTQProperty& entry : entries)
            texts.append(entry.String());
        list.addItems(texts);
        std::unordered_set<QString> seen;
        QStringList kept;
        // insert reports false for a folded text already seen, so the first spelling wins: of
        // "Term 1" and "term 1" only the former would stay. With these entries all 100,000 are
        // kept, and the second fill is as large as the first.
        for (const QString& text : texts)
            if (seen.insert(text.toCaseFolded()).second)
                kept.append(text);
        list.clear();
        list.addItems(kept);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_BareListFillAndHashPass)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_SearchReachesTheLastTerm(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    CIPTC::SynonymMap map = SynonymMap();
    // Loaded once before the loop, so only the search is timed.
    tqeditors::CDlgSynonymEditor dialog(&map, nullptr);
    dialog.OnInitDialog();
    bool shorter = false;
    for (auto _ : state) {
        // A changed text starts again at the top.
        dialog.SearchEdit()->setText(shorter ? QStringLiteral("z") : QStringLiteral("ze"));
        shorter = !shorter;
        dialog.OnCommand(tqeditors::CDlgSynonymEditor::IdNext);
        benchmark::DoNotOptimize(dialog.Tree()->currentItem());
    }
}
BENCHMARK(BM_SearchReachesTheLastTerm)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_LinearLabelScan(benchmark::State& state) {
    QStringList labels;
    for (const auto& [term, synonyms] : SynonymMap()) {
        labels.append(term.String());
        for (const CTQProperty& synonym : synonyms)
            labels.append(synonym.String());
    }
    // The first pass looks for "ZE", the next for "Z", in step with the search benchmark. Only
    // "Zebra" has a z in it, so both texts lead to the same label.
    bool shorter = false;
    for (auto _ : state) {
        const QString text = shorter ? QStringLiteral("Z") : QStringLiteral("ZE");
        shorter = !shorter;
        qsizetype found = -1;
        // Stops at the first hit, with -1 meaning none so far. Each label is upper-cased as it is
        // compared, so "Zebra" becomes "ZEBRA" and matches the pattern, which is in upper case
        // already.
        for (qsizetype i = 0; i < labels.size() && found < 0; ++i)
            if (labels[i].toUpper().startsWith(text))
                found = i;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LinearLabelScan)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace
