// The properties page of the thumbnail property window over a million-file catalog with
// an image property set of four columns: its fill for one file and for 1,000,000 selected
// without a focus (the defaults alone), and writing one changed row to 10,000 files
// against the same records written through the engine in one bare transaction.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "SQLiteTransaction.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "propui/PropWndEdit.h"
#include "propui/TQPropEditor.h"
#include "thumbs/ThumbPropImagePage.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr uint32_t WrittenFiles = 10000;

struct SCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<uint32_t> all;
    std::vector<uint32_t> written;
    std::vector<STQPropColumnData> cells;

    SCatalog() {
        BenchApplication();
        OpenBigCatalog(dir, engine, 1000, 1000);
        for (const char16_t* name : {u"Client", u"Count", u"Shot", u"Status"}) {
            CTQTable::STQColumn column;
            column.name = QString::fromUtf16(name);
            engine.GetPropertyDatabase()->TableAddColumn(CTQPropDB::ImageSet, column);
        }
        CTQTable set(CTQPropDB::ImageSet);
        engine.GetPropertyDatabase()->GetTable(set);
        for (const CTQTable::STQColumn& column : set.Columns()) {
            CTQProperty value;
            value.SetString(column.name);
            cells.push_back({column.columnOid, value});
        }
        for (uint32_t file = 1; file <= 1000000; ++file)
            all.push_back(file);
        written.assign(all.begin(), all.begin() + WrittenFiles);
        WriteAll();
    }
    void WriteAll() {
        CSQLiteTransaction transaction(engine.DB(), false);
        transaction.BeginTrans();
        for (uint32_t file : written)
            engine.SetImageProperties(file, cells);
        transaction.Commit();
    }
};

SCatalog& Big() {
    return BenchObject<SCatalog>();
}

struct SPage {
    // First: the catalog makes the application the page needs.
    SCatalog& big = Big();
    CThumbPropImagePage page;

    SPage() {
        page.resize(400, 300);
        page.show();
        page.AttachEngine(&big.engine);
    }
};

void BM_PropertiesPageFill(benchmark::State& state) {
    const bool many = state.range(0) != 0;
    const std::vector<uint32_t> one = {Big().written.front()};
    SPage shown;
    for (auto _ : state)
        shown.page.SetFiles(many ? Big().all : one, many ? 0 : one.front());
}
BENCHMARK(BM_PropertiesPageFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PropertiesPageCommit(benchmark::State& state) {
    SPage shown;
    shown.page.SetFiles(Big().written, 0);
    CTQPropEditor& editor = shown.page.Editor();
    editor.EditItem(0);
    editor.TextEditor()->setPlainText(u"changed"_qs);
    editor.EndEdit(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(shown.page.CommitProperties(Big().written));
}
BENCHMARK(BM_PropertiesPageCommit)->Unit(benchmark::kMillisecond);

void BM_SetImagePropertiesInATransaction(benchmark::State& state) {
    for (auto _ : state)
        Big().WriteAll();
}
BENCHMARK(BM_SetImagePropertiesInATransaction)->Unit(benchmark::kMillisecond);

} // namespace
