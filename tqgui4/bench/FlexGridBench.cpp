// A million rows appended to a grid with drawing off and then shown, against the same
// texts appended to Qt's standard item model and shown in a table view; both report the
// heap bytes each row keeps.
#include "BenchApplication.h"
#include "VSFlexGrid.h"

#include <benchmark/benchmark.h>

#include <QStandardItemModel>
#include <QTableView>
#include <malloc.h>
#include <vector>

namespace {

constexpr int kRows = 1000000;

// The pending-updates list's rows: a file name, its folder and a state.
const std::vector<QString>& Lines() {
    static const std::vector<QString> lines = [] {
        std::vector<QString> made;
        made.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            made.push_back(QStringLiteral("IMG_%1.JPG\t/photos/2024/%2\tpending")
                               .arg(i, 6, 10, QChar(u'0'))
                               .arg(i % 500));
        return made;
    }();
    return lines;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void ShowAndSettle(QWidget& widget) {
    widget.resize(800, 600);
    widget.show();
    QCoreApplication::processEvents();
}

void BM_GridAddItemMillion(benchmark::State& state) {
    EnsureApplication();
    const std::vector<QString>& lines = Lines();
    size_t perRow = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        CVSFlexGrid grid;
        grid.SetCols(3);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        grid.SetRedraw(false);
        for (const QString& line : lines)
            grid.AddItem(line);
        grid.SetRedraw(true);
        ShowAndSettle(grid);
        perRow = (HeapInUse() - before) / kRows;
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.counters["bytes_per_row"] = double(perRow);
}

void BM_StandardItemModelAppendRow(benchmark::State& state) {
    EnsureApplication();
    const std::vector<QString>& lines = Lines();
    size_t perRow = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        QStandardItemModel model(0, 3);
        for (const QString& line : lines) {
            QList<QStandardItem*> row;
            for (const QStringView cell : line.tokenize(u'\t'))
                row.append(new QStandardItem(cell.toString()));
            model.appendRow(row);
        }
        QTableView view;
        view.setModel(&model);
        ShowAndSettle(view);
        perRow = (HeapInUse() - before) / kRows;
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["bytes_per_row"] = double(perRow);
}

} // namespace

BENCHMARK(BM_GridAddItemMillion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StandardItemModelAppendRow)->Unit(benchmark::kMillisecond)->Iterations(3);
