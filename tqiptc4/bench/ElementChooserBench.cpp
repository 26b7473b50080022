// The element chooser over 100,000 keywords against what it cannot avoid: opening and one
// refill by the filter against filling a sorted list with the same strings, and OK's pass
// over the lines' check marks against a plain loop over the items.
#include "BenchWidgets.h"
#include "TQProfile.h"
#include "editors/iptc/DlgAssign.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using tqeditors::CDlgAssign;

constexpr int Keywords = 100000;
// Matches "Keyword 010000" to "Keyword 019999", so the filter leaves 10,000 of the 100,000 lines.
const QString kFilter = QStringLiteral("word 01");

// Keywords in an order other than the sorted one; every tenth checked.
std::vector<CDlgAssign::SEntry> Entries() {
    std::vector<CDlgAssign::SEntry> entries;
    entries.reserve(Keywords);
    for (int i = 0; i < Keywords; ++i) {
        CTQProperty value;
        // 7919 shares no factor with 100000, so every number from 0 to 99999 comes up exactly
        // once: i = 1 gives "Keyword 007919", i = 13 gives 102947 % 100000, "Keyword 002947". The
        // largest product, 99999 * 7919, still fits a 32-bit int. Six digits with leading zeros
        // make the text order equal to the number order.
        value.SetString(QStringLiteral("Keyword %1").arg((i * 7919) % Keywords, 6, 10, QChar(u'0')));
        entries.push_back({value, i % 10 == 0});
    }
    return entries;
}

// The profile the dialog reads and writes is the bench's own.
struct SProfile {
    // folder is a member and thus exists before this body runs, although it is declared below;
    // likewise the destructor lets go of the profile before the folder is removed.
    SProfile() { CTQProfile::SetFile(folder.filePath(QStringLiteral("Tavora4.conf"))); }
    ~SProfile() { CTQProfile::SetFile(QString()); }
    QTemporaryDir folder;
};

void BM_ChooserOpenAndFilter(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const SProfile profile;
    const std::vector<CDlgAssign::SEntry> entries = Entries();
    for (auto _ : state) {
        // Each pass opens with an empty stored filter, whatever the pass before left in the
        // profile; otherwise later passes could start from a shorter list.
        CTQProfile::WriteString(u"Settings\\IPTCEditor"_qs, u"AsgnFilterStr"_qs, QString());
        CDlgAssign dialog(25, entries, QString(), false, nullptr, nullptr);
        dialog.show();
        dialog.FilterEdit()->setText(kFilter);
        // Filters at once by calling the timer's handler directly. No event loop runs here to
        // deliver the timer, and waiting for it would be counted as work.
        dialog.OnTimer(CDlgAssign::FilterTimer);
        benchmark::DoNotOptimize(dialog.List()->count());
        dialog.reject();
    }
}
BENCHMARK(BM_ChooserOpenAndFilter)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_SortedListFill(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    // Both string lists are prepared before the loop, so the baseline times filling the widget and
    // not the search for matches.
    QStringList all;
    QStringList filtered;
    for (const CDlgAssign::SEntry& entry : Entries()) {
        all.append(entry.value.String());
        if (all.back().toUpper().contains(kFilter.toUpper()))
            filtered.append(all.back());
    }
    for (auto _ : state) {
        QListWidget list;
        // Sorting is on before the items arrive, so ordering them is part of both fills: first all
        // 100,000, then, after clear(), the 10,000 matches.
        list.setSortingEnabled(true);
        list.show();
        list.addItems(all);
        list.clear();
        list.addItems(filtered);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_SortedListFill)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_ChooserOkFlags(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const SProfile profile;
    // One dialog serves all iterations, so that only accept() is timed and not the filling of the
    // list. The argument comes from the free function Entries(); dialog.Entries() below is the
    // dialog's own list.
    CDlgAssign dialog(25, Entries(), QString(), false, nullptr, nullptr);
    dialog.show();
    for (auto _ : state) {
        dialog.accept();
        benchmark::DoNotOptimize(dialog.Entries().front().checked);
    }
}
BENCHMARK(BM_ChooserOkFlags)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(9);

void BM_PlainCheckLoop(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    QListWidget list;
    for (const CDlgAssign::SEntry& entry : Entries()) {
        auto line = std::make_unique<QListWidgetItem>(entry.value.String());
        line->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
        // The list owns its items and deletes them, so the pointer is released to it.
        list.addItem(line.release());
    }
    list.show();
    // Sized once ahead of the loop, so the timed part reads check marks and writes flags without
    // allocating.
    std::vector<bool> flags(size_t(list.count()));
    for (auto _ : state) {
        for (int row = 0; row < list.count(); ++row)
            flags[size_t(row)] = list.item(row)->checkState() == Qt::Checked;
        benchmark::DoNotOptimize(flags.front());
    }
}
BENCHMARK(BM_PlainCheckLoop)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(9);

} // namespace
