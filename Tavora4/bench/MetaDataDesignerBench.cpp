// The designer page's tree over the largest schema the property database holds, 1,000
// sets of 255 properties: building it from the database against filling a bare tree
// widget with the same names, read from the same set copies.
#include "BenchApplication.h"
#include "NewBenchDatabase.h"
#include "SQLiteTransaction.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "TQWinEngine.h"
#include "propui/PPDBPropsMetaDataEdit.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The schema is written once into a temporary database, and both benchmarks then read it through
// one engine that stays open. The baseline copies each set out of the database and makes plain
// tree items from its names, while the other has the designer page build its own tree. Setup or a
// tree build that fails aborts the process, so no time is reported for a partial schema.
constexpr uint32_t Sets = CTQPropDB::MaxTables();
constexpr uint32_t Properties = CTQPropDB::MaxColumns();

// The sets and their properties written as rows in one transaction (one set added at a
// time would read every definition back after each), then the database opened again.
struct SSchema {
    SSchema() {
        BenchApplication();
        info.Path = folder.filePath(QStringLiteral("bench.tqd4"));
        MakeBenchDatabase(info);
        {
            CTQWinEngine creator;
            creator.Open(info);
            CTQSQLite& sql = *creator.DB();
            CSQLiteTransaction transaction(&sql, false);
            // Without an open transaction SQLite would commit each insert by itself, here 1,000
            // sets and 255,000 properties.
            transaction.BeginTrans();
            // Both tables are emptied first, as a set already there would break the exact count
            // checked below.
            sql.Execute(QStringLiteral("DELETE FROM tqtpc; DELETE FROM tqtpt;"));
            CTQSQLite::CStatement set(&sql);
            set.Prepare(QStringLiteral("INSERT INTO tqtpt (oid,tname,tdesc) VALUES (?1,?2,'')"));
            CTQSQLite::CStatement column(&sql);
            column.Prepare(QStringLiteral("INSERT INTO tqtpc (toid,ctype,cname,cdesc,crtt,crtc,cdisph,cformat,ccur,cdo) "
                                          "VALUES (?1,?2,?3,'',0,0,1,'','',?4)"));
            for (uint32_t s = 0; s < Sets; ++s) {
                // Sets get consecutive ids from ImageSet on, and each property row carries the id
                // of its set.
                const uint32_t oid = CTQPropDB::ImageSet + s;
                set.BindInt(1, oid);
                set.BindString(2, QStringLiteral("Set%1").arg(s));
                set.Execute();
                // A stepped SQLite statement must be reset before new values can be bound to it.
                set.Reset();
                for (uint32_t p = 0; p < Properties; ++p) {
                    column.BindInt(1, oid);
                    // Cycles through the types 1 to 11: property 10 gets 11 and property 11 gets 1
                    // again.
                    column.BindInt(2, 1 + p % 11);
                    column.BindString(3, QStringLiteral("Property%1_%2").arg(s).arg(p));
                    // Stored against display order, so every set is sorted.
                    column.BindInt(4, Properties - p);
                    column.Execute();
                    column.Reset();
                }
            }
            transaction.Commit();
            creator.Close();
        }
        engine.Open(info);
        std::vector<uint32_t> oids;
        if (engine.GetPropertyDatabase()->GetTables(oids) != 10001u || oids.size() != Sets)
            std::abort();
    }
    // Declared before the engine, so the engine is destroyed first and the folder with its
    // database file after it.
    QTemporaryDir folder;
    CTQEngine::STQCreateInfo info;
    CTQWinEngine engine;
};

SSchema& Schema() {
    static SSchema schema;
    return schema;
}

void BM_BareTreeOfTheSameNames(benchmark::State& state) {
    CTQPropDB& db = *Schema().engine.GetPropertyDatabase();
    QTreeWidget tree;
    for (auto _ : state) {
        // Deletes the items of the previous pass, so that cost is part of each later iteration.
        tree.clear();
        std::vector<uint32_t> oids;
        db.GetTables(oids);
        for (const uint32_t oid : oids) {
            CTQTable set(oid);
            db.GetTable(set);
            auto owned = std::make_unique<QTreeWidgetItem>(QStringList{set.Properties().name});
            // The plain pointer stays usable after release() hands the item to the tree, which
            // then owns it.
            QTreeWidgetItem* root = owned.get();
            tree.addTopLevelItem(owned.release());
            for (const CTQTable::STQColumn& column : set.Columns())
                root->addChild(std::make_unique<QTreeWidgetItem>(QStringList{column.name}).release());
            // Has to follow addTopLevelItem: an item that is in no tree ignores the call.
            root->setExpanded(true);
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
// Five repetitions are run and only their summary, such as mean and median, is printed.
BENCHMARK(BM_BareTreeOfTheSameNames)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DesignerBuildTree(benchmark::State& state) {
    SSchema& schema = Schema();
    CPPDBPropsMetaDataEdit page;
    page.SetDatabase(&schema.engine, schema.engine.GetPropertyDatabase());
    for (auto _ : state) {
        if (!page.BuildTree())
            std::abort();
        benchmark::DoNotOptimize(page.Tree().topLevelItemCount());
    }
}
BENCHMARK(BM_DesignerBuildTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
