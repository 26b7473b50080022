// The Image Information page over a file of 2,000 keywords and a keyword thesaurus of
// 100,000 entries: loading the page against filling a bare list and combo with the same
// texts, and entering 1,000 keywords separated by ";" against adding them to a sorted list.
#include "BenchWidgets.h"
#include "DlgPrompt.h"
#include "TQIPTC.h"
#include "TQProfile.h"
#include "editors/iptc/IPTCCombo.h"
#include "editors/iptc/PPIPTCKeywords.h"
#include "editors/iptc/PSIPTC.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using tqeditors::CPPIPTCKeywords;
using tqeditors::CPSIPTC;

constexpr int FileKeywords = 2000;
constexpr int ThesaurusEntries = 100000;
constexpr int EnteredKeywords = 1000;
constexpr uint32_t DsKeywords = 25;

CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

// Texts in an order that differs from the sorted one.
QString KeywordText(int i, int count, const char* stem) {
    return QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg((i * 7919) % count, 6, 10, QChar(u'0'));
}

QStringList Texts(int count, const char* stem) {
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts.append(KeywordText(i, count, stem));
    return texts;
}

// A record over the shipped descriptors holding the file's keywords and the thesaurus,
// with a sheet the page serves, and a profile of the bench's own.
struct SPageData {
    SPageData() {
        CTQProfile::SetFile(dir.filePath(QStringLiteral("Tavora4.conf")));
        CDlgPrompt::SetRunner([](CDlgPrompt&) { return 1; });
        ready = record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), dir.path()) == CIPTC::eOK;
        QList<CTQProperty> thesaurus;
        for (const QString& text : Texts(ThesaurusEntries, "entry"))
            thesaurus.append(Text(text));
        record.SetUserList(DsKeywords, thesaurus);
        SetKeywords(FileKeywords);
        sheet = std::make_unique<CPSIPTC>(&record, nullptr, std::vector<uint32_t>{}, 0, CPSIPTC::CaptionId, nullptr);
    }
    ~SPageData() { CTQProfile::SetFile(QString()); }
    void SetKeywords(int count) {
        QList<CTQProperty> keywords;
        for (const QString& text : Texts(count, "keyword"))
            keywords.append(Text(text));
        record.SetField(DsKeywords, keywords);
    }

    QTemporaryDir dir;
    CIPTC record;
    bool ready = false;
    std::unique_ptr<CPSIPTC> sheet;
};

SPageData& Data() {
    static SPageData data;
    return data;
}

void BM_PageLoad(benchmark::State& state) {
    if (!WidgetsAvailable() || !Data().ready)
        return state.SkipWithError("no QApplication or descriptors");
    Data().SetKeywords(FileKeywords);
    for (auto _ : state) {
        CPPIPTCKeywords page;
        page.SetIPTCSheet(Data().sheet.get());
        page.OnInitDialog();
        benchmark::DoNotOptimize(page.KeywordList()->count());
    }
}
BENCHMARK(BM_PageLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_BareListAndComboFill(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const QStringList keywords = Texts(FileKeywords, "keyword");
    const QStringList thesaurus = Texts(ThesaurusEntries, "entry");
    for (auto _ : state) {
        QListWidget list;
        QComboBox combo;
        list.setSortingEnabled(true);
        list.addItems(keywords);
        combo.setEditable(true);
        combo.addItems(thesaurus);
        benchmark::DoNotOptimize(list.count() + combo.count());
    }
}
BENCHMARK(BM_BareListAndComboFill)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// Each round starts from a file without keywords; the entered keywords are new to the
// list and to the thesaurus. The first entry after the combo is filled also indexes the
// thesaurus; the later ones find it indexed.
void SemicolonEntry(benchmark::State& state, bool afterFill) {
    if (!WidgetsAvailable() || !Data().ready)
        return state.SkipWithError("no QApplication or descriptors");
    Data().SetKeywords(0);
    const QString typed = Texts(EnteredKeywords, "typed").join(u';');
    CPPIPTCKeywords page;
    page.SetIPTCSheet(Data().sheet.get());
    page.OnInitDialog();
    tqeditors::CIPTCCombo& entry = *page.KeywordEntry();
    benchmark::DoNotOptimize(entry.Contains(typed));
    for (auto _ : state) {
        state.PauseTiming();
        page.KeywordList()->clear();
        if (afterFill)
            page.FillCombo(DsKeywords, entry, true);
        while (entry.count() > ThesaurusEntries)
            entry.removeItem(entry.count() - 1);
        state.ResumeTiming();
        page.OnKeywordNotify(tqeditors::WM_KEYWORD_ENTERED,
                             {int(CPPIPTCKeywords::IdKeywordEntry), tqeditors::SKeywordNotify::ActionDone, typed});
        benchmark::DoNotOptimize(page.KeywordList()->count());
    }
}

void BM_SemicolonEntry(benchmark::State& state) {
    SemicolonEntry(state, false);
}
BENCHMARK(BM_SemicolonEntry)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_SemicolonEntryFirstAfterFill(benchmark::State& state) {
    SemicolonEntry(state, true);
}
BENCHMARK(BM_SemicolonEntryFirstAfterFill)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_SortedListInsert(benchmark::State& state) {
    if (!WidgetsAvailable())
        return state.SkipWithError("no QApplication");
    const QStringList typed = Texts(EnteredKeywords, "typed");
    for (auto _ : state) {
        QListWidget list;
        list.setSortingEnabled(true);
        for (const QString& text : typed)
            list.addItem(text);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_SortedListInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

} // namespace
