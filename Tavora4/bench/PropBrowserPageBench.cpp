// The record browser page over an image set of 1,000,000 records: loading the set against
// reading its record numbers alone, and paging down 1,000 times against a bare table view
// over a model that reads the same records through GetRecord. The paging benchmarks report
// the 99th percentile of one page-down and its paint (p99_ms) beside the mean.
#include "BenchApplication.h"
#include "KSBlob.h"
#include "NewBenchDatabase.h"
#include "SQLiteTransaction.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQPropertySheet.h"
#include "TQSQLite.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "propui/PPDBPropsDataInput.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

// The records are numbered 1 to this count, and the load benchmarks abort when a read returns any
// other number of them.
constexpr uint32_t Records = 1000000;
constexpr int PageDowns = 1000;
constexpr QSize ViewSize(900, 600);

// The image set with a caption, a rating and a date, every record holding all three.
struct SImageSetDatabase {
    // The application comes first and the profile is redirected before the engine opens, so
    // settings are read from the temporary folder. The set's columns must exist and be read back
    // before the records are written.
    SImageSetDatabase() {
        BenchApplication();
        CTQProfile::SetFile(folder.filePath(u"Tavora4.conf"_qs));
        info.Path = folder.filePath(u"bench.tqd4"_qs);
        MakeBenchDatabase(info);
        engine.Open(info);
        CTQPropDB& db = *engine.GetPropertyDatabase();
        std::vector<CTQTable::STQColumn> columns = {Column(u"Caption"_qs, CTQProperty::eString, 1),
                                                    Column(u"Rating"_qs, CTQProperty::eInt, 2),
                                                    Column(u"Taken"_qs, CTQProperty::eDate, 3)};
        std::vector<uint32_t> sets;
        db.GetTables(sets);
        // A database without tables gets the set created here, and it must receive the number the
        // benchmarks use. One that has tables already only gets the three columns added to that
        // set. A failure ends the program, as timings over a partial set would mean nothing.
        if (sets.empty()) {
            CTQTable images;
            images.Properties().name = u"ImageProperties"_qs;
            images.Properties().columns = columns;
            if (db.AddTable(images) != 10001u || images.Properties().oid != CTQPropDB::ImageSet)
                std::abort();
        } else {
            for (CTQTable::STQColumn& column : columns)
                if (db.TableAddColumn(CTQPropDB::ImageSet, column) != 10001u)
                    std::abort();
        }
        // Read back so that the columns carry the numbers the database gave them: WriteRecords
        // binds each columnOid and the bare model looks cells up by it.
        set = CTQTable(CTQPropDB::ImageSet);
        db.GetTable(set);
        WriteRecords(*db.DBInstance());
    }

    static CTQTable::STQColumn Column(const QString& name, CTQProperty::EType type, int32_t order) {
        CTQTable::STQColumn column;
        column.name = name;
        column.valueType = type;
        column.displayOrder = order;
        return column;
    }

    // The value follows from the column's position, so the set must list caption, rating and date
    // in that order. Record 7 gets "Caption of image 7", rating 7 % 6 = 1 and date 40007.0;
    // ratings run from 0 to 5 and dates repeat after 5,000 records.
    static CTQProperty Value(size_t column, uint32_t record) {
        CTQProperty value;
        if (column == 0)
            value.SetString(u"Caption of image "_qs + QString::number(record));
        else if (column == 1)
            value.SetInt(int32_t(record % 6));
        else
            value.SetDateTime(40000.0 + record % 5000, 9999);
        return value;
    }

    // The cells go in as rows of one prepared statement inside one transaction.
    void WriteRecords(CTQSQLite& sql) const {
        // Without a surrounding transaction SQLite would commit each of the 3,000,000 inserts
        // (1,000,000 records of three cells) on its own, which is far slower.
        CSQLiteTransaction transaction(&sql, false);
        transaction.BeginTrans();
        CTQSQLite::CStatement insert(&sql);
        insert.Prepare(u"INSERT INTO tqtpd (foid,toid,coid,data) VALUES (?1,?2,?3,?4)"_qs);
        for (uint32_t record = 1; record <= Records; ++record) {
            for (size_t c = 0; c < set.Columns().size(); ++c) {
                // A new blob for each cell, so that no bytes of the previous value precede this
                // one.
                KSBlob blob;
                blob << Value(c, record);
                insert.BindInt(1, record);
                insert.BindInt(2, CTQPropDB::ImageSet);
                insert.BindInt(3, set.Columns()[c].columnOid);
                insert.BindBlob(4, &blob);
                insert.Execute();
                // SQLite takes new bindings on a statement that has run only after a reset.
                insert.Reset();
            }
        }
        transaction.Commit();
    }

    // Declared before the engine and so destroyed after it: the folder is removed only once the
    // engine that has its database open is gone.
    QTemporaryDir folder;
    CTQEngine::STQCreateInfo info;
    CTQWinEngine engine;
    CTQTable set;
};

// Built at the first call and shared by the benchmarks, which call it ahead of their timed loops,
// so that writing the records is never measured.
SImageSetDatabase& Database() {
    static SImageSetDatabase database;
    return database;
}

// One cell a record's value, read through GetRecord as the cell is painted.
class CGetRecordModel : public QAbstractTableModel {
public:
    // The record numbers are read once, here, and row n shows the nth of them. The database and
    // the set are kept by reference and must outlive the model.
    CGetRecordModel(CTQPropDB& db, const CTQTable& set) : m_db(db), m_set(set) {
        if (m_db.GetRecordOids(CTQPropDB::ImageSet, m_records, nullptr) != 10001u)
            std::abort();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_records.size()); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(m_set.Columns().size());
    }
    // GetRecord fetches the whole record for one cell, so painting a row's three cells reads the
    // same record three times. A failed read or a record without that column gives an empty cell.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return QVariant();
        CTQPropDB::Record cells;
        if (m_db.GetRecord(CTQPropDB::ImageSet, m_records[size_t(index.row())], cells) != 10001u)
            return QVariant();
        CTQTable::Cells::iterator cell;
        if (!CTQTable::GetColumnData(m_set.Columns()[size_t(index.column())].columnOid, cells, cell))
            return QVariant();
        return cell->value.Text();
    }

private:
    CTQPropDB& m_db;
    const CTQTable& m_set;
    std::vector<uint32_t> m_records;
};

// Page-downs in the view, each painted at once; the 99th percentile in milliseconds.
double PageDownTimes(QWidget& view, std::vector<double>& times) {
    times.clear();
    QElapsedTimer timer;
    for (int i = 0; i < PageDowns; ++i) {
        // The time covers both the handling of the key and the paint that follows.
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        // repaint() paints before it returns, where update() would leave the paint to the event
        // loop and out of the measured time.
        if (auto* table = qobject_cast<QAbstractItemView*>(&view))
            table->viewport()->repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::vector<double> sorted = times;
    // For 1,000 times this is index 990, which leaves nine values after it. nth_element puts just
    // that one in its sorted place, in a copy, so the caller's times keep their paging order.
    const size_t at = sorted.size() * 99 / 100;
    std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(at), sorted.end());
    return sorted[at];
}

// Reports the median of the passes' percentiles, the upper middle one for an even count: index 2
// of four. With a single pass it is that pass's own value.
void Report(benchmark::State& state, const std::vector<double>& p99) {
    std::vector<double> sorted = p99;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p99_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
}

void BM_GetRecordOidsAlone(benchmark::State& state) {
    CTQPropDB& db = *Database().engine.GetPropertyDatabase();
    std::vector<uint32_t> records;
    for (auto _ : state) {
        if (db.GetRecordOids(CTQPropDB::ImageSet, records, nullptr) != 10001u || records.size() != Records)
            std::abort();
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_GetRecordOidsAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The page in a sheet, shown at a fixed size, as the user sees it.
struct SShownPage {
    SShownPage() {
        page.SetDatabase(&database.engine, database.engine.GetPropertyDatabase());
        sheet.AddPage(&page);
        sheet.SetActivePage(0);
        sheet.resize(ViewSize);
        sheet.show();
        // Delivers the pending show and layout events, so that the grid has its real size before
        // it is measured or paged.
        QCoreApplication::processEvents();
    }
    // First, so that the application is there before the widgets.
    SImageSetDatabase& database = Database();
    // The sheet holds a pointer to the page, which is declared first and therefore outlives it.
    CPPDBPropsDataInput page;
    TQPropertySheet sheet{u"Database Properties"_qs};
};

void BM_PageLoadSet(benchmark::State& state) {
    SShownPage shown;
    for (auto _ : state) {
        shown.page.LoadSet(CTQPropDB::ImageSet);
        if (shown.page.RecordOids().size() != Records)
            std::abort();
    }
}
BENCHMARK(BM_PageLoadSet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PagePageDowns(benchmark::State& state) {
    SShownPage shown;
    shown.page.LoadSet(CTQPropDB::ImageSet);
    CPropDBGrid& grid = shown.page.Grid();
    grid.setFocus();
    std::vector<double> times;
    std::vector<double> p99;
    for (auto _ : state) {
        // Each pass starts again from the top, as paging continues from the current cell. This
        // reset counts in the mean but not in the percentile, which is timed per key press.
        grid.scrollToTop();
        grid.setCurrentIndex(grid.model()->index(1, 1));
        p99.push_back(PageDownTimes(grid, times));
    }
    Report(state, p99);
    // Rows cut off at the bottom edge count too: first row 0 and last row 19 give 20. rowAt
    // returns -1 where there is no row, so the rows must fill the viewport.
    state.counters["rows_shown"] = double(grid.rowAt(grid.viewport()->height() - 1) - grid.rowAt(0) + 1);
}
// One iteration is a whole pass of 1,000 page-downs, so a reported 2,500 ms means about 2.5 ms for
// each.
BENCHMARK(BM_PagePageDowns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareViewPageDowns(benchmark::State& state) {
    SImageSetDatabase& database = Database();
    CGetRecordModel model(*database.engine.GetPropertyDatabase(), database.set);
    QTableView view;
    // The grid's cells at the grid's size, so that a page shows as many cells.
    {
        // The page lives only in this block: it is gone before the bare view is shown and timed.
        SShownPage shown;
        shown.page.LoadSet(CTQPropDB::ImageSet);
        const CPropDBGrid& grid = shown.page.Grid();
        // Fixed rows keep the height copied from the grid, whatever their contents.
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        view.horizontalHeader()->setDefaultSectionSize(grid.horizontalHeader()->defaultSectionSize());
        view.resize(grid.size());
    }
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> times;
    std::vector<double> p99;
    for (auto _ : state) {
        view.scrollToTop();
        view.setCurrentIndex(model.index(0, 0));
        p99.push_back(PageDownTimes(view, times));
    }
    Report(state, p99);
    state.counters["rows_shown"] = double(view.rowAt(view.viewport()->height() - 1) - view.rowAt(0) + 1);
}
BENCHMARK(BM_BareViewPageDowns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
