// The sort presets editor over a catalog of 1,000,000 files whose full-text index holds
// 10,000 distinct tags, most of them array items ("dc:subject[1]" ...), and an image
// property set as wide as the store allows (255 columns; more are refused): one refill of
// the available fields after a filter change (the fields read at the first fill filtered,
// sorted and listed) against a plain list widget filled with the same texts, and the
// engine reads of that first fill alone.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "dialogs/DlgSortDefinition.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

constexpr uint32_t kFolders = 1000;
constexpr uint32_t kFilesPerFolder = 1000;
constexpr int kTags = 10000;
constexpr int kArrayItems = 9000;
constexpr uint32_t kColumns = CTQPropDB::MaxColumns();

struct SIndexedCatalog {
    QTemporaryDir dir;
    CTQWinEngine engine;

    SIndexedCatalog() {
        BenchApplication();
        OpenBigCatalog(dir, engine, kFolders, kFilesPerFolder);
        for (uint32_t i = 0; i < kColumns; ++i) {
            CTQTable::STQColumn column;
            column.name = u"Column%1"_qs.arg(i);
            engine.GetPropertyDatabase()->TableAddColumn(CTQPropDB::ImageSet, column);
        }
        FillIndex(engine.DB()->GetInstance());
    }

    // One index row per file, the tags taken in turn.
    static void FillIndex(sqlite3* db) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* tag = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO txtag (id,tag,type,schema) VALUES(?1,?2,0,1)", -1, &tag, nullptr);
        for (int k = 0; k < kTags; ++k) {
            const std::string text = k < kArrayItems ? "dc:subject[" + std::to_string(k + 1) + "]"
                                                     : "exif:Flash/exif:Field" + std::to_string(k);
            sqlite3_bind_int(tag, 1, k + 1);
            sqlite3_bind_text(tag, 2, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(tag);
            sqlite3_reset(tag);
        }
        sqlite3_finalize(tag);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO txdata (oid,tagid,value,frmval) VALUES(?1,?2,'v',NULL)", -1, &row,
                           nullptr);
        for (uint32_t oid = 1; oid <= kFolders * kFilesPerFolder; ++oid) {
            sqlite3_bind_int64(row, 1, oid);
            sqlite3_bind_int(row, 2, int(oid % kTags) + 1);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
        sqlite3_finalize(row);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

SIndexedCatalog& Big() {
    static SIndexedCatalog big;
    return big;
}

std::unique_ptr<CDlgSortDefinition> MakeDialog(const QString& filter) {
    auto dialog = std::make_unique<CDlgSortDefinition>(Big().engine, u"Bench"_qs);
    dialog->OnInitDialog();
    dialog->Filter().setText(filter);
    return dialog;
}

void Refill(benchmark::State& state, const QString& filter) {
    const auto dialog = MakeDialog(filter);
    for (auto _ : state)
        dialog->FillAvailableFields();
    state.counters["fields"] = double(dialog->Available().count());
}

// The same texts into a list widget of its own, emptied first each time.
void Plain(benchmark::State& state, const QString& filter) {
    const auto dialog = MakeDialog(filter);
    dialog->FillAvailableFields();
    QStringList texts;
    for (const SSortFieldItem& item : dialog->Available().Items())
        texts << item.text;
    QListWidget list;
    for (auto _ : state) {
        list.clear();
        for (const QString& text : texts)
            list.addItem(text);
    }
    state.counters["fields"] = double(list.count());
}

// What the refill asks the engine for, alone.
void BM_SortFieldsEngineReads(benchmark::State& state) {
    CTQWinEngine& engine = Big().engine;
    for (auto _ : state) {
        CTQTable table;
        engine.GetImagePropertiesTable(table);
        std::vector<SFTITag> tags;
        engine.GetXMPFTITags(tags, false);
        benchmark::DoNotOptimize(tags.data());
    }
}

void BM_SortFieldsRefillAll(benchmark::State& state) {
    Refill(state, QString());
}
void BM_SortFieldsPlainListAll(benchmark::State& state) {
    Plain(state, QString());
}
void BM_SortFieldsRefillFiltered(benchmark::State& state) {
    Refill(state, u"subject"_qs);
}
void BM_SortFieldsPlainListFiltered(benchmark::State& state) {
    Plain(state, u"subject"_qs);
}

} // namespace

BENCHMARK(BM_SortFieldsEngineReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFieldsRefillAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFieldsPlainListAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFieldsRefillFiltered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFieldsPlainListFiltered)->Unit(benchmark::kMillisecond);
