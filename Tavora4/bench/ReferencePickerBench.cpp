// The record picker keeps no cells: every painted cell reads its row's whole record from
// the property database. Over an image set of 1,000,000 records: opening to the first
// painted page against listing the record OIDs alone, and each page-down paint against a
// bare table view over a model that holds one page of texts.
#include "BenchApplication.h"
#include "NewBenchDatabase.h"
#include "KSBlob.h"
#include "SQLiteTransaction.h"
#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "TQWinEngine.h"
#include "propui/DlgPropDBReferencePicker.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

// One database, built by SImageSet at the first use, serves all the benchmarks here. Two of them
// compare opening the picker with fetching the record OIDs; the other two send the picker's grid
// and a plain QTableView through the same PageDownAndPaint. The plain view gets its texts from a
// page that CPageModel copies out of a live picker, so both draw the same kind of content. The
// image set must be obtained before a benchmark's loop starts, or its long build would be timed.
constexpr uint32_t Records = 1000000;
constexpr int Columns = 4;
constexpr QSize PickerSize(700, 500);

// Defines both the data and the column types: the constructor calls it with record 0 just to ask
// for the type. The values repeat, so record 5,001 has the count 1 again, and the dates run from
// 40,000 to 42,999.
CTQProperty CellValue(int column, uint32_t record) {
    CTQProperty v;
    switch (column) {
    case 0:
        v.SetString(QStringLiteral("Title of image %1").arg(record));
        break;
    case 1:
        v.SetInt(int32_t(record % 5000));
        break;
    case 2:
        v.SetDate(40000.0 + record % 3000, CTQProperty::NoBias);
        break;
    default:
        v.SetString(QStringLiteral("Note %1").arg(record % 977));
        break;
    }
    return v;
}

// The image set with its records, the cells written as rows of one statement inside one
// transaction; the database is opened again before it is read.
struct SImageSet {
    SImageSet() {
        BenchApplication();
        info.Path = folder.filePath(QStringLiteral("bench.tqd4"));
        MakeBenchDatabase(info);
        {
            // The writing engine lives in its own block, so it is closed and gone before the
            // member engine opens the same database.
            CTQWinEngine creator;
            creator.Open(info);
            CTQPropDB* db = creator.GetPropertyDatabase();
            // A new database may already hold the image set, without columns.
            CTQTable images(CTQPropDB::ImageSet);
            // Decides between two ways to the same table: columns are added one by one to an
            // existing set, or collected first and written with the new table below.
            const bool exists = db->GetTable(images) == 10001u;
            images.Properties().name = QStringLiteral("Images");
            const char16_t* names[Columns] = {u"Title", u"Count", u"Shot", u"Note"};
            for (int c = 0; c < Columns; ++c) {
                CTQTable::STQColumn column;
                column.name = QString::fromUtf16(names[c]);
                // Taken from the value itself, so a column cannot be declared with a type other
                // than the one its cells hold.
                column.valueType = CellValue(c, 0).GetType();
                column.displayOrder = c + 1;
                if (exists)
                    db->TableAddColumn(CTQPropDB::ImageSet, column);
                else
                    images.Properties().columns.push_back(column);
            }
            if (!exists)
                db->AddTable(images);
            // Read back because the inserts need the column OIDs, which come from the database. A
            // set without exactly four columns ends the program here, before anything is measured
            // on wrong data.
            CTQTable set(CTQPropDB::ImageSet);
            if (db->GetTable(set) != 10001u || set.Columns().size() != size_t(Columns))
                std::abort();
            CTQSQLite& sql = *creator.DB();
            // 1,000,000 records of 4 cells make 4,000,000 inserts. Outside a transaction SQLite
            // would commit each of them on its own.
            CSQLiteTransaction transaction(&sql, false);
            transaction.BeginTrans();
            // Prepared once and bound anew for each cell, which saves parsing the SQL again.
            CTQSQLite::CStatement insert(&sql);
            insert.Prepare(QStringLiteral("INSERT INTO tqtpd (foid,toid,coid,data) VALUES (?1,?2,?3,?4)"));
            for (uint32_t record = 1; record <= Records; ++record)
                for (int c = 0; c < Columns; ++c) {
                    KSBlob blob;
                    blob << CellValue(c, record);
                    insert.BindInt(1, record);
                    insert.BindInt(2, CTQPropDB::ImageSet);
                    insert.BindInt(3, set.Columns()[size_t(c)].columnOid);
                    insert.BindBlob(4, &blob);
                    insert.Execute();
                    // SQLite refuses new bindings on a statement that has been stepped and not
                    // reset.
                    insert.Reset();
                }
            transaction.Commit();
            creator.Close();
        }
        engine.Open(info);
        // More than 2000 records: the picker's question is answered Yes.
        TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDYES; });
    }
    // Declared before the engine so that it is destroyed after it; the directory is then removed
    // once the engine has gone.
    QTemporaryDir folder;
    CTQEngine::STQCreateInfo info;
    CTQWinEngine engine;
};

SImageSet& ImageSet() {
    static SImageSet set;
    return set;
}

void BM_RecordOidsOnly(benchmark::State& state) {
    SImageSet& set = ImageSet();
    for (auto _ : state) {
        // A new vector in each pass, so its growth to a million entries is part of the time.
        std::vector<uint32_t> records;
        set.engine.GetPropertyDatabase()->GetRecordOids(CTQPropDB::ImageSet, records, nullptr);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_RecordOidsOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PickerOpenToFirstPaint(benchmark::State& state) {
    SImageSet& set = ImageSet();
    for (auto _ : state) {
        CDlgPropDBReferencePicker picker(&set.engine, CTQPropDB::ImageSet, 0, true);
        picker.resize(PickerSize);
        picker.show();
        QPixmap page(picker.Grid().viewport()->size());
        // Rendering into a pixmap paints the cells at once, without waiting for the window system
        // to ask for it.
        picker.Grid().viewport()->render(&page);
        benchmark::DoNotOptimize(page.cacheKey());
        // Closing the dialog is left out of the time. The picker and the pixmap are destroyed
        // after the clock resumes, so their teardown does count.
        state.PauseTiming();
        picker.reject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A page down and its paint.
void PageDownAndPaint(QTableView& view, QPixmap& target) {
    QScrollBar* bar = view.verticalScrollBar();
    // At the bottom a page step would move nothing and paint the same rows again, so the view
    // first returns to the top; that pass then shows the second page.
    if (bar->value() >= bar->maximum())
        bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    view.viewport()->render(&target);
    benchmark::DoNotOptimize(target.cacheKey());
}

void BM_PickerPageDownPaint(benchmark::State& state) {
    SImageSet& set = ImageSet();
    // Opened once before the loop, so only paging and painting are timed.
    CDlgPropDBReferencePicker picker(&set.engine, CTQPropDB::ImageSet, 0, true);
    picker.resize(PickerSize);
    picker.show();
    QPixmap target(picker.Grid().viewport()->size());
    for (auto _ : state)
        PageDownAndPaint(picker.Grid(), target);
    state.counters["rows"] = picker.Grid().GetRowCount();
    picker.reject();
}
BENCHMARK(BM_PickerPageDownPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// As many rows as the picker, each showing a text of the one page the model holds.
class CPageModel : public QAbstractTableModel {
public:
    explicit CPageModel(const CDlgPropDBReferencePicker& picker, int pageRows) {
        // Grid rows and columns are asked for from 1, while the texts are stored row by row from
        // index 0. They are copied, so the model no longer needs the picker afterwards.
        for (int row = 1; row <= pageRows; ++row)
            for (int column = 1; column <= Columns; ++column)
                m_texts.push_back(picker.GetCellText(row, column));
        m_pageRows = pageRows;
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(Records); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return Columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return QVariant();
        // Rows beyond the page wrap round. With 20 rows held, row 45 and column 2 read (45 % 20) *
        // 4 + 2 = 22. The number of rows held must not be 0, as it is the divisor.
        return m_texts[size_t((index.row() % m_pageRows) * Columns + index.column())];
    }

private:
    std::vector<QString> m_texts;
    int m_pageRows = 1;
};

void BM_BareTableViewPageDownPaint(benchmark::State& state) {
    SImageSet& set = ImageSet();
    CDlgPropDBReferencePicker picker(&set.engine, CTQPropDB::ImageSet, 0, true);
    picker.resize(PickerSize);
    picker.show();
    // The added 2 also keeps the model's divisor above zero when the page step is 0.
    const int pageRows = picker.Grid().verticalScrollBar()->pageStep() + 2;
    CPageModel model(picker, pageRows);
    // Possible here because the model has its texts; the picker object itself lives on, and its
    // grid still gives the plain view its size.
    picker.reject();
    QTableView view;
    view.setModel(&model);
    view.setWordWrap(true);
    view.resize(picker.Grid().size());
    view.show();
    QPixmap target(view.viewport()->size());
    for (auto _ : state)
        PageDownAndPaint(view, target);
}
BENCHMARK(BM_BareTableViewPageDownPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
