// The builder opened to its first paint with every criterion page of the library, beside a
// plain dialog whose stack holds as many plain widgets; and the file format list filled
// from the image engine's types, beside the engine's list alone. Each pair runs in the
// same process.
#include "BenchApplication.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "TQImgEngine.h"
#include "builder/DlgSelBuilder.h"
#include "builder/SelDefMaster.h"
#include "builder/SelPageTable.h"
#include "pages/PPSelFileFormat.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// The library's own pages, as its loading registered them, before any benchmark installs
// test pages in their place.
const std::map<QString, CSelPageTable::SFixedMaker>& LibraryMakers() {
    static const std::map<QString, CSelPageTable::SFixedMaker> makers = [] {
        std::map<QString, CSelPageTable::SFixedMaker> found;
        for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
            const QString key = QString::fromUtf16(entry.key);
            found[key] = CSelPageTable::MakerFor(key);
        }
        return found;
    }();
    return makers;
}
[[maybe_unused]] const auto& g_libraryMakers = LibraryMakers();

// The library's pages for the time of a benchmark; whatever was installed comes back after.
class CLibraryPages {
public:
    CLibraryPages() {
        for (const auto& [key, maker] : LibraryMakers())
            m_previous[key] = CSelPageTable::SetMaker(key, maker);
    }
    ~CLibraryPages() {
        for (auto& [key, maker] : m_previous)
            CSelPageTable::SetMaker(key, std::move(maker));
    }
    CLibraryPages(const CLibraryPages&) = delete;
    CLibraryPages& operator=(const CLibraryPages&) = delete;

private:
    std::map<QString, CSelPageTable::SFixedMaker> m_previous;
};

// An empty database, and the size of the builder's page stack: its pages and the widgets
// each holds.
class CBasicSet {
public:
    CBasicSet() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        EnsureApplication();
        CTQProfile::SetFile(m_dir.filePath(QStringLiteral("Tavora4.conf")));
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.filePath(QStringLiteral("bench.tqd4"));
        m_ok = m_engine.Create(info, {}, QString()) == TQErr::Ok;
        CLibraryPages pages;
        QWidget host;
        CSelDefMaster master(&host);
        master.SetEngine(&m_engine);
        master.Create();
        for (CPPSelBase* page : master.Pages())
            m_widgets.push_back(int(page->findChildren<QWidget*>().size()));
    }
    ~CBasicSet() { m_engine.Close(); }

    QTemporaryDir m_dir;
    CTQWinEngine m_engine;
    bool m_ok = false;
    std::vector<int> m_widgets;
};

CBasicSet& Set() {
    return BenchObject<CBasicSet>();
}

void BM_BuilderWithTheLibraryPagesToFirstPaint(benchmark::State& state) {
    CBasicSet& set = Set();
    if (!set.m_ok)
        state.SkipWithError("no database");
    CLibraryPages pages;
    // Without the date, format and name pages: the share of the others.
    if (state.range(0) == 0)
        for (const char16_t* key : {u"TQSELFileDateTime", u"TQSELFileFormat", u"TQSELFileName"})
            CSelPageTable::SetMaker(QString::fromUtf16(key), {});
    const QStringList originals;
    for (auto _ : state) {
        CTQSelector selector;
        CDlgSelBuilder dialog(&set.m_engine, selector, originals, false, QString(), nullptr);
        dialog.OnInitDialog();
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
    }
    // Counted outside the timing: asking for every page makes those not shown.
    QWidget host;
    CSelDefMaster master(&host);
    master.SetEngine(&set.m_engine);
    master.Create();
    state.counters["pages"] = double(master.Pages().size());
}
BENCHMARK(BM_BuilderWithTheLibraryPagesToFirstPaint)
    ->ArgName("dateFormatName")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_DialogWithAsManyPlainWidgetsBaseline(benchmark::State& state) {
    CBasicSet& set = Set();
    int widgets = 0;
    for (auto _ : state) {
        QDialog dialog;
        QTreeWidget tree(&dialog);
        QStackedWidget stack(&dialog);
        widgets = 0;
        for (const int count : set.m_widgets) {
            auto page = std::make_unique<QWidget>();
            for (int i = 0; i < count; ++i)
                new QLabel(QStringLiteral("Label %1").arg(i), page.get());
            stack.addWidget(page.release());
            tree.addTopLevelItem(std::make_unique<QTreeWidgetItem>(QStringList{QStringLiteral("Page")}).release());
            widgets += count;
        }
        dialog.resize(880, 590);
        tree.setGeometry(8, 8, 250, 540);
        stack.setGeometry(266, 8, 600, 540);
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
    }
    state.counters["pages"] = double(set.m_widgets.size());
    state.counters["widgets"] = double(widgets);
}
BENCHMARK(BM_DialogWithAsManyPlainWidgetsBaseline)->Unit(benchmark::kMillisecond);

void BM_FormatListFill(benchmark::State& state) {
    EnsureApplication();
    QListWidget list;
    for (auto _ : state) {
        // The page fills its empty list once.
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
        CPPSelFileFormat::FillFormats(list);
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["types"] = double(list.count());
}
BENCHMARK(BM_FormatListFill)->Unit(benchmark::kMicrosecond);

void BM_FileDescriptorsBaseline(benchmark::State& state) {
    size_t types = 0;
    for (auto _ : state) {
        const auto descriptors = CTQImgEngine::GetFileDescriptors();
        types = descriptors.size();
        benchmark::DoNotOptimize(descriptors.data());
    }
    state.counters["types"] = double(types);
}
BENCHMARK(BM_FileDescriptorsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
