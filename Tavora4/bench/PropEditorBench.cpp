// The property record editor holds no text and caches nothing between paints: every paint
// of a reference row reads the referenced set and the record's link cell from the property
// database. Setting a record of 255 rows (the most a set has) with 20 usable references
// and painting it whole, against a bare list widget painting the same texts.
#include "BenchApplication.h"
#include "NewBenchDatabase.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "propui/TQPropEditor.h"

#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Rows = 255;
constexpr int References = 20;
constexpr uint32_t Ok = 10001;

struct SRecord {
    explicit SRecord(int references) {
        BenchApplication();
        CTQEngine::STQCreateInfo info;
        info.Path = folder.filePath(QStringLiteral("bench.tqd4"));
        MakeBenchDatabase(info);
        engine.Open(info);
        CTQPropDB* db = engine.GetPropertyDatabase();
        CTQTable places;
        places.Properties().name = QStringLiteral("Places");
        for (const char* name : {"Name", "Country"}) {
            CTQTable::STQColumn column;
            column.name = QString::fromLatin1(name);
            column.valueType = CTQProperty::eString;
            places.Properties().columns.push_back(column);
        }
        db->AddTable(places);
        const uint32_t set = places.Properties().oid;
        CTQTable stored(set);
        db->GetTable(stored);
        const uint32_t link = stored.Columns()[0].columnOid;
        std::vector<uint32_t> records;
        for (int i = 0; i < references; ++i) {
            CTQPropDB::Record cells(1);
            cells[0].coid = link;
            cells[0].value.SetString(QStringLiteral("Place %1").arg(i));
            uint32_t record = 0;
            db->AddRecord(set, record, cells, false);
            records.push_back(record);
        }
        for (int i = 0; i < Rows; ++i) {
            STQPropEditorItem item;
            item.label = QStringLiteral("Property %1").arg(i);
            if (i % (Rows / References) == 0 && int(records.size()) > i / (Rows / References)) {
                item.column.valueType = CTQProperty::eReference;
                item.column.referencedSet = set;
                item.column.referencedColumn = link;
                item.value.SetReference(records[size_t(i / (Rows / References))]);
                texts << item.label + QStringLiteral(": Place %1").arg(i / (Rows / References));
            } else {
                item.column.valueType = CTQProperty::eString;
                item.value.SetString(QStringLiteral("Value of row %1").arg(i));
                texts << item.label + QStringLiteral(": ") + item.value.Text();
            }
            items.push_back(item);
        }
    }
    QTemporaryDir folder;
    CTQWinEngine engine;
    std::vector<STQPropEditorItem> items;
    QStringList texts;
};

// The record with 20 usable references, or with none (every row a String).
SRecord& Record(int references) {
    static SRecord with(References);
    static SRecord without(0);
    return references ? with : without;
}

// Tall enough to show every row, so the paint draws them all.
constexpr int Width = 500;
constexpr int Height = Rows * 30;

void BM_PropEditorSetAndPaint(benchmark::State& state) {
    SRecord& record = Record(int(state.range(0)));
    CTQPropEditor editor;
    editor.resize(Width, Height);
    editor.Init(&record.engine, false);
    editor.show();
    QPixmap target(editor.viewport()->size());
    for (auto _ : state) {
        editor.SetItems(record.items);
        editor.viewport()->render(&target);
        benchmark::DoNotOptimize(target.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["viewport_height"] = editor.viewport()->height();
}
BENCHMARK(BM_PropEditorSetAndPaint)->Arg(References)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareListSetAndPaint(benchmark::State& state) {
    SRecord& record = Record(References);
    QListWidget list;
    list.resize(Width, Height);
    list.show();
    QPixmap target(list.viewport()->size());
    for (auto _ : state) {
        list.clear();
        list.addItems(record.texts);
        // The layout a list makes before its first paint, part of painting the texts.
        list.doItemsLayout();
        list.viewport()->render(&target);
        benchmark::DoNotOptimize(target.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["viewport_height"] = list.viewport()->height();
}
BENCHMARK(BM_BareListSetAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
