// The quick searches and the filter editor's preview over a catalog of 1,000,000 files:
// the file-name selectors the dialog builds for "+beach -car" (10,000 matches), "beach"
// (40,000 matches, cut at 32,000) and "^IMG_\d{4}" run by the engine, each against a plain
// loop over the same names with the same word test or a raw PCRE2 match; and one preview
// (the controls into the filter, the message, the window's container applying it) against
// the container's Apply alone.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "CheckTreeCtrl.h"
#include "KSWindowMessageEvent.h"
#include "TQCatFile.h"
#include "TQFilterContainer.h"
#include "TQProfile.h"
#include "TQResultSet.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "dialogs/DialogFilter.h"
#include "dialogs/DlgSearchFileName.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t kFolders = 1000;
constexpr uint32_t kFilesPerFolder = 1000;
constexpr size_t kResultLimit = 32000;

// Every 25th file is at the beach, one in four of those without a car.
QString NameOf(uint32_t i) {
    if (i % 25 != 0)
        return QStringLiteral("IMG_%1.JPG").arg(i, 7, 10, QChar(u'0'));
    return i % 100 == 0 ? QStringLiteral("beach_%1.JPG").arg(i, 7, 10, QChar(u'0'))
                        : QStringLiteral("Beach_car_%1.JPG").arg(i, 7, 10, QChar(u'0'));
}

// The window the preview message reaches: it applies its container to every file.
class PreviewTarget : public QObject {
public:
    PreviewTarget(CTQFilterContainer& container, const std::vector<unsigned long>& files)
        : m_container(container), m_files(files) {}
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        std::vector<unsigned long> shown = m_files;
        m_container.Apply(shown, nullptr);
        benchmark::DoNotOptimize(shown.data());
        return true;
    }

private:
    CTQFilterContainer& m_container;
    const std::vector<unsigned long>& m_files;
};

struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<unsigned long> files;

    SCatalog() {
        BenchApplication();
        // The dialogs remember their inputs: in a profile of the benchmark's own.
        CTQProfile::SetFile(dir.filePath(u"profile.conf"_qs));
        OpenBigCatalog(dir, engine, kFolders, kFilesPerFolder, [](uint32_t, uint32_t i) { return NameOf(i); });
        for (uint32_t oid = 1; oid <= kFolders * kFilesPerFolder; ++oid)
            files.push_back(oid);
    }
};

SCatalog& Catalog() {
    static SCatalog catalog;
    return catalog;
}

// The selector of the file-name dialog for the text in the mode.
CTQSelector FileNameSelector(const QString& text, bool regExp) {
    CDlgSearchFileName dialog;
    dialog.OnInitDialog();
    qobject_cast<QRadioButton*>(CTQWnd::GetDlgItem(&dialog, regExp ? CDlgSearchFileName::IdRegExp
                                                                    : CDlgSearchFileName::IdSimple))
        ->setChecked(true);
    qobject_cast<QComboBox*>(CTQWnd::GetDlgItem(&dialog, regExp ? CDlgSearchFileName::IdRegExpText
                                                                : CDlgSearchFileName::IdSimpleText))
        ->setEditText(text);
    dialog.accept();
    return dialog.Selector();
}

void RunFileNameSearch(benchmark::State& state, const QString& text, bool regExp) {
    SCatalog& catalog = Catalog();
    const CTQSelector selector = FileNameSelector(text, regExp);
    size_t found = 0;
    for (auto _ : state) {
        CTQResultSet result;
        bool aborted = false;
        catalog.engine.RunSelection({}, selector, result, aborted);
        found = 0;
        for (const STQResultSetEntry& entry : result.Properties().Entries)
            found += entry.Matches.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
}

// The least work that gives the same answer: each name read from the engine, tested, and
// the list cut where a result set is.
template <class Test> void RunPlainLoop(benchmark::State& state, Test&& test) {
    SCatalog& catalog = Catalog();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<uint32_t> kept;
        for (const unsigned long oid : catalog.files) {
            CTQCatFile file;
            if (catalog.engine.GetFile(uint32_t(oid), file) != 10001)
                continue;
            if (test(file.Properties().Name) && kept.size() < kResultLimit)
                kept.push_back(uint32_t(oid));
        }
        found = kept.size();
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["matches"] = double(found);
}

void BM_SearchWordsPlusMinus(benchmark::State& state) {
    RunFileNameSearch(state, QStringLiteral("+beach -car"), false);
}
BENCHMARK(BM_SearchWordsPlusMinus)->Unit(benchmark::kMillisecond);

void BM_PlainWordsPlusMinus(benchmark::State& state) {
    RunPlainLoop(state, [](const QString& name) {
        return name.contains(u"beach", Qt::CaseInsensitive) && !name.contains(u"car", Qt::CaseInsensitive);
    });
}
BENCHMARK(BM_PlainWordsPlusMinus)->Unit(benchmark::kMillisecond);

void BM_SearchWordCut(benchmark::State& state) {
    RunFileNameSearch(state, QStringLiteral("beach"), false);
}
BENCHMARK(BM_SearchWordCut)->Unit(benchmark::kMillisecond);

void BM_PlainWordCut(benchmark::State& state) {
    RunPlainLoop(state, [](const QString& name) { return name.contains(u"beach", Qt::CaseInsensitive); });
}
BENCHMARK(BM_PlainWordCut)->Unit(benchmark::kMillisecond);

void BM_SearchRegExp(benchmark::State& state) {
    RunFileNameSearch(state, QStringLiteral("^IMG_\\d{4}"), true);
}
BENCHMARK(BM_SearchRegExp)->Unit(benchmark::kMillisecond);

void BM_RawPcre2RegExp(benchmark::State& state) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(u"^IMG_\\d{4}"), PCRE2_ZERO_TERMINATED,
                                     PCRE2_CASELESS, &error, &offset, nullptr);
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    RunPlainLoop(state, [&](const QString& name) {
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(name.utf16()), PCRE2_SIZE(name.size()), 0, 0, match,
                           nullptr) >= 0;
    });
    pcre2_match_data_free(match);
    pcre2_code_free(code);
}
BENCHMARK(BM_RawPcre2RegExp)->Unit(benchmark::kMillisecond);

// The filter of both preview benchmarks: unrated and unlabelled files, which all are.
struct SPreview {
    CTQFilterContainer container{&Catalog().engine};
    PreviewTarget target{container, Catalog().files};
    std::unique_ptr<CDialogFilter> dialog;

    SPreview() {
        container.Enable(true);
        container.EnableInteractive(true);
        dialog = std::make_unique<CDialogFilter>(&Catalog().engine, container.GetInterActiveFilter(), &target);
        dialog->OnInitDialog();
        for (uint32_t id : {CDialogFilter::IdRatingNone, CDialogFilter::IdLabelNone})
            qobject_cast<QCheckBox*>(CTQWnd::GetDlgItem(dialog.get(), id))->setChecked(true);
        dialog->UpdateData(true);
    }
};

SPreview& Preview() {
    return BenchObject<SPreview>();
}

void BM_FilterPreview(benchmark::State& state) {
    SPreview& preview = Preview();
    for (auto _ : state) {
        preview.dialog->PreviewTimer().start();
        QMetaObject::invokeMethod(&preview.dialog->PreviewTimer(), "timeout");
    }
}
BENCHMARK(BM_FilterPreview)->Unit(benchmark::kMillisecond);

void BM_ContainerApply(benchmark::State& state) {
    SPreview& preview = Preview();
    for (auto _ : state) {
        std::vector<unsigned long> shown = Catalog().files;
        preview.container.Apply(shown, nullptr);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_ContainerApply)->Unit(benchmark::kMillisecond);

} // namespace
