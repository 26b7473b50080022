#pragma once

#include "TQWinDefs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// The cells of a grid, kept small enough for a million rows: each row holds its texts in
// one UTF-8 byte array (every cell its length in 7-bit groups followed by its bytes,
// trailing empty cells left out, so an empty row costs no allocation), its row data and,
// only when a cell of it has one, its colours. Rows sit in a deque, which grows without
// copying or reserving twice their number. Rows and columns count from 0 and include the fixed ones; callers
// check the bounds.
class CVSFlexGridStore {
public:
    struct CellColors {
        COLORREF back = 0;
        COLORREF fore = 0;
    };

    int Rows() const { return int(m_rows.size()); }
    int Cols() const { return m_cols; }
    void SetRows(int rows);
    void SetCols(int cols);

    QString Text(int row, int col) const;
    void SetText(int row, int col, QStringView text);
    int64_t RowData(int row) const { return m_rows[size_t(row)].data; }
    void SetRowData(int row, int64_t data) { m_rows[size_t(row)].data = data; }
    // 0 stands for the grid's default colour.
    CellColors Colors(int row, int col) const;
    void SetBackColor(int row, int col, COLORREF colour);
    void SetForeColor(int row, int col, COLORREF colour);

    // Inserts a row before row (Rows() appends) whose cells are the tab-separated parts of
    // text.
    void InsertRow(int row, QStringView text);
    void RemoveRow(int row);
    // Empties the texts and colours of the cells from (row, col) to the end of the grid.
    void ClearFrom(int row, int col);
    // Orders the rows from first on by the texts of col: numbers first by value, then
    // texts without regard to case; rows that compare equal keep their order.
    void SortRows(int first, int col, bool descending);

private:
    struct Row {
        QByteArray cells;
        int64_t data = 0;
        std::unique_ptr<std::vector<CellColors>> colors;
    };

    static QByteArray Encode(const std::vector<QByteArrayView>& cells);
    // The first count cells, empty ones added where the row has fewer.
    static std::vector<QByteArrayView> Decode(const QByteArray& cells, int count);
    static QString CellOf(const QByteArray& cells, int col);
    CellColors& ColorsFor(int row, int col);

    std::deque<Row> m_rows;
    int m_cols = 0;
};
