// The property pages over a referenced set of 100,000 records: opening a reference list
// beside reading the same cells into a plain list box, and 10,000 stores of the number
// page (its texts typed once) beside parsing and setting the same texts, in the same run.
#include "BenchApplication.h"
#include "BigWinCatalog.h"
#include "Locale.h"
#include "SQLiteTransaction.h"
#include "TQMemFile.h"
#include "TQPropDB.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "builder/SelDefMaster.h"
#include "pages/PPSelPropsNum.h"
#include "pages/PPSelPropsRef.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr uint32_t kRecords = 100000;
constexpr int kStores = 10000;
// One text for each edit of the number page, by index, so the page must have at least as many
// edits as there are texts. They cover a plain number, a fraction, a negative, a grouped number, a
// long one and an empty edit.
const std::array<QString, 6> kTexts = {QStringLiteral("12"), QStringLiteral("3.9"), QStringLiteral("-1"),
                                       QStringLiteral("1,234"), QStringLiteral("987654321"), QStringLiteral("")};

// The master is destroyed before its host, and both before the engine the master points to; the
// directory goes last. That follows from the order of declaration.
struct SReferencedSet {
    QTemporaryDir dir;
    CTQWinEngine engine;
    uint32_t set = 0;
    uint32_t column = 0;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CSelDefMaster> master;

    SReferencedSet() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        EnsureApplication();
        // A catalog of one folder with one file is enough, because the load comes from the
        // referenced records and not from images.
        OpenBigCatalog(dir, engine, 1, 1);
        CTQPropDB& db = *engine.GetPropertyDatabase();
        CTQTable records;
        records.Properties().name = QStringLiteral("Places");
        CTQTable::STQColumn name;
        name.name = QStringLiteral("Name");
        name.valueType = CTQProperty::eString;
        records.Properties().columns = {name};
        db.AddTable(records);
        set = records.Properties().oid;
        // The table is read back by its new id to learn the id under which its column is stored;
        // the records and the referencing columns below both need that id.
        CTQTable stored(set);
        db.GetTable(stored);
        column = stored.Columns().at(0).columnOid;
        {
            // All 100,000 records go in under one commit, and the inner block ends the transaction
            // object before the image columns are added.
            CSQLiteTransaction transaction(engine.DB(), true);
            transaction.BeginTrans();
            // 7919 shares no factor with 100,000, so the remainders run through each value from 0
            // to 99,999 once and no two names are equal: i = 1 gives Place 7919, i = 13 gives
            // 102,947 % 100,000, Place 2947. The largest product is about 792 million, which fits
            // in 32 unsigned bits.
            for (uint32_t i = 0; i < kRecords; ++i) {
                CTQProperty text;
                // Not in OID order, so that the list has something to sort.
                text.SetString(QStringLiteral("Place %1").arg((i * 7919u) % kRecords));
                uint32_t oid = 0;
                db.AddRecord(set, oid, {{column, text}}, false);
            }
            transaction.Commit();
        }
        // One column for each kind of page the benchmarks ask PageOf for: the reference for the
        // list, the integer for the number page. They are added before the master is created and
        // loads its selector.
        for (const auto& [columnName, type] : {std::pair{u"Place", CTQProperty::eReference},
                                               std::pair{u"Count", CTQProperty::eInt64}}) {
            CTQTable::STQColumn image;
            image.name = QString::fromUtf16(columnName);
            image.valueType = type;
            image.referencedSet = set;
            image.referencedColumn = column;
            db.TableAddColumn(CTQPropDB::ImageSet, image);
        }
        host = std::make_unique<QWidget>();
        master = std::make_unique<CSelDefMaster>(host.get());
        master->SetEngine(&engine);
        master->Create();
        master->LoadSelector(CTQSelector());
    }
    template <class Page> Page& PageOf() {
        for (const auto& [key, page] : master->PropertyPages())
            if (auto* found = dynamic_cast<Page*>(page.get()))
                return *found;
        std::abort();
    }
};

SReferencedSet& Set() {
    return BenchObject<SReferencedSet>();
}

void BM_ReferenceListOpen(benchmark::State& state) {
    CPPSelPropsRef& page = Set().PageOf<CPPSelPropsRef>();
    for (auto _ : state) {
        page.FillList(1);
        benchmark::DoNotOptimize(page.List(1).count());
    }
}
BENCHMARK(BM_ReferenceListOpen)->Unit(benchmark::kMillisecond);

void BM_CellsIntoAPlainListBox(benchmark::State& state) {
    SReferencedSet& set = Set();
    CTQPropDB& db = *set.engine.GetPropertyDatabase();
    QComboBox box;
    for (auto _ : state) {
        // Clearing is part of the timed work; without it the box would gain another set of entries
        // on each pass.
        box.clear();
        std::vector<uint32_t> records;
        db.GetRecordOids(set.set, records, nullptr);
        QStringList texts;
        texts.reserve(qsizetype(records.size()));
        for (const uint32_t record : records) {
            STQPropColumnData cell;
            // A cell whose read gives any other result is left out, so it adds no blank entry to
            // the box.
            if (db.GetColumn(set.set, record, set.column, cell) == 10001)
                texts << cell.value.String();
        }
        // The texts are appended in one call and in the order the records came, so this baseline
        // includes no sorting.
        box.addItems(texts);
        benchmark::DoNotOptimize(box.count());
    }
}
BENCHMARK(BM_CellsIntoAPlainListBox)->Unit(benchmark::kMillisecond);

void BM_NumberPageStores(benchmark::State& state) {
    CPPSelPropsNum& page = Set().PageOf<CPPSelPropsNum>();
    page.SetActive(true);
    CTQMemFile file(false, 65536, 65536);
    for (auto _ : state) {
        // The texts are put into the edits off the clock. The timed part is the 10,000 stores, so
        // one millisecond per iteration means 100 nanoseconds per store.
        state.PauseTiming();
        for (size_t e = 0; e < kTexts.size(); ++e)
            page.Edit(e).setText(kTexts[e]);
        state.ResumeTiming();
        for (int i = 0; i < kStores; ++i) {
            file.Rewind();
            page.Store(file);
        }
        benchmark::DoNotOptimize(file.GetFileSize());
    }
}
BENCHMARK(BM_NumberPageStores)->Unit(benchmark::kMillisecond);

void BM_ParseAndSetTheSameTexts(benchmark::State& state) {
    const CLocale locale;
    CTQProperty value;
    for (auto _ : state) {
        for (int i = 0; i < kStores; ++i)
            for (const QString& text : kTexts) {
                // The cast drops any fraction, so a parsed 3.9 would be set as 3. With six texts,
                // one iteration parses 60,000 times, matching six edits over 10,000 stores.
                value.SetInt64(int64_t(locale.ParseNumber(text)));
                benchmark::DoNotOptimize(value.Data().value);
            }
    }
}
BENCHMARK(BM_ParseAndSetTheSameTexts)->Unit(benchmark::kMillisecond);

} // namespace
