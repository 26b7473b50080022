// The category properties dialog over a catalog of 1,000,000 files with 10,000 categories
// in five levels, each holding a share of the first 100,000 files, and an XMP tag
// dictionary of 10,000 tags: OK on a formula category against the same engine calls made
// directly (shortcode check, formula, write, calculation), the shortcode check apart
// against the category list alone (each category read whole, image set included, is
// where its time goes), and the opening against the raw tag read it starts with.
#include "BenchApplication.h"
#include "BigCategoryCatalog.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "dialogs/DlgCategoryProps.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t kTags = 10000;

struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> ids;
    uint32_t edited = 0;
    QString formula;

    SCatalog() {
        BenchApplication();
        // Every box is answered without a window: Yes seals, OK passes the warning.
        TQMessageBox::SetHandler([](const QString&, uint32_t style, uint32_t) {
            return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
        SBigCategoryTree tree = bigcategories::Open(dir, engine);
        ids = std::move(tree.ids);
        CTQEngine& core = engine;
        // Names of both cases, as schemas mix them: the index's order is then not the
        // field list's, which sorts without regard to case.
        for (uint32_t tag = 0; tag < kTags; ++tag)
            core.XMPDB()->FTISetU(1 + tag,
                                  QStringLiteral("http://ns.example/t/1.0/t:%1ag%2")
                                      .arg(tag % 2 ? QChar(u't') : QChar(u'T'))
                                      .arg(tag),
                                  QStringLiteral("v"), QString());
        edited = ids[9999];
        QString first;
        QString second;
        engine.GetFullGroupName(ids[9000], first);
        engine.GetFullGroupName(ids[9001], second);
        formula = QStringLiteral("\"%1\" OR \"%2\"").arg(first, second);
    }
};

SCatalog& Big() {
    static SCatalog big;
    return big;
}

void BM_CategoryPropsOkOnFormula(benchmark::State& state) {
    SCatalog& big = Big();
    CDlgCategoryProps dialog(big.edited, &big.engine);
    dialog.OnInitDialog();
    for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>())
        if (edit->property("TQCtrlId").toUInt() == CDlgCategoryProps::IdFormula)
            edit->setPlainText(big.formula);
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->property("TQCtrlId").toUInt() == CDlgCategoryProps::IdShortcode)
            edit->setText(QStringLiteral("q"));
    for (auto _ : state) {
        dialog.accept();
        benchmark::DoNotOptimize(dialog.result());
    }
}
BENCHMARK(BM_CategoryPropsOkOnFormula)->Unit(benchmark::kMillisecond);

// Every other category's shortcode compared, as the OK does.
bool ShortcodeFree(SCatalog& big, const QString& code) {
    std::vector<uint32_t> ids;
    big.engine.GetGroups(ids);
    for (uint32_t id : ids) {
        CTQGroup other;
        if (id != big.edited && big.engine.GetGroup(id, other) == TQErr::Ok && other.Shortcut() == code)
            return false;
    }
    return true;
}

void BM_EngineOkCallsOnFormula(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        CTQGroup group;
        big.engine.GetGroup(big.edited, group);
        benchmark::DoNotOptimize(ShortcodeFree(big, QStringLiteral("Q")));
        group.Shortcut() = QStringLiteral("Q");
        group.SetExpression(&big.engine.Catalog(), big.formula);
        big.engine.SetGroup(group);
        CBitVector files;
        group.Calculate(&big.engine.Catalog(), files);
        benchmark::DoNotOptimize(files.Count());
    }
}
BENCHMARK(BM_EngineOkCallsOnFormula)->Unit(benchmark::kMillisecond);

void BM_ShortcodeCheck(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state)
        benchmark::DoNotOptimize(ShortcodeFree(big, QStringLiteral("Q")));
}
BENCHMARK(BM_ShortcodeCheck)->Unit(benchmark::kMillisecond);

void BM_CategoryListAlone(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        std::vector<uint32_t> ids;
        big.engine.GetGroups(ids);
        benchmark::DoNotOptimize(ids.size());
    }
}
BENCHMARK(BM_CategoryListAlone)->Unit(benchmark::kMillisecond);

void BM_CategoryPropsOpening(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        // The opening steps alone: the controls are made and removed untimed.
        state.PauseTiming();
        auto dialog = std::make_unique<CDlgCategoryProps>(big.edited, &big.engine);
        state.ResumeTiming();
        dialog->OnInitDialog();
        benchmark::DoNotOptimize(dialog->IsEndedAtOpening());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CategoryPropsOpening)->Unit(benchmark::kMillisecond);

void BM_EngineTagRead(benchmark::State& state) {
    SCatalog& big = Big();
    for (auto _ : state) {
        std::vector<SFTITag> tags;
        big.engine.GetXMPFTITags(tags, true);
        benchmark::DoNotOptimize(tags.size());
    }
}
BENCHMARK(BM_EngineTagRead)->Unit(benchmark::kMillisecond);

} // namespace
