#pragma once

#include "TQWinDefs.h"

#include <QByteArray>
#include <QImage>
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
// only when a cell of it has one, its colours, font styles and pictures, and its place in
// the outline (level, node, collapsed state, hidden below a collapsed node). Rows sit in a deque, which grows without
// copying or reserving twice their number. Rows and columns count from 0 and include the fixed ones; callers
// check the bounds.
class CVSFlexGridStore {
public:
    // The colours (0 the default) and font style of a cell.
    struct CellColors {
        COLORREF back = 0;
        COLORREF fore = 0;
        uint8_t font = 0;
    };
    enum EFont : uint8_t { FontBold = 1, FontItalic = 2 };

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

    void SetFont(int row, int col, uint8_t style, bool on);
    QImage Picture(int row, int col) const;
    void SetPicture(int row, int col, const QImage& picture);

    // The outline: a row's level, whether it is a node, the node's state (0 expanded, any
    // other value collapsed) and whether a collapsed node above hides it.
    int OutlineLevel(int row) const { return m_rows[size_t(row)].level; }
    void SetOutlineLevel(int row, int level) { m_rows[size_t(row)].level = int16_t(level); }
    bool IsNode(int row) const { return m_rows[size_t(row)].node; }
    void SetNode(int row, bool node) { m_rows[size_t(row)].node = node; }
    int NodeState(int row) const { return m_rows[size_t(row)].state; }
    void SetNodeState(int row, int state) { m_rows[size_t(row)].state = uint8_t(state); }
    bool Hidden(int row) const { return m_rows[size_t(row)].hidden; }
    // The nearest node above row with a lower level, -1 when there is none.
    int ParentNode(int row) const;
    // Whether the row after a node is below it.
    bool HasChildren(int row) const;
    // The row after the last one below row.
    int SubtreeEnd(int row) const;
    // Hides and shows the rows from first up to end as the states of the nodes among them
    // say; first must not lie below a collapsed node outside the range.
    void ApplyOutline(int first, int end);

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
        std::unique_ptr<std::vector<QImage>> pictures;
        int16_t level = 0;
        uint8_t state = 0;
        bool node = false;
        bool hidden = false;
    };

    static QByteArray Encode(const std::vector<QByteArrayView>& cells);
    // The first count cells, empty ones added where the row has fewer.
    static std::vector<QByteArrayView> Decode(const QByteArray& cells, int count);
    static QString CellOf(const QByteArray& cells, int col);
    CellColors& ColorsFor(int row, int col);

    std::deque<Row> m_rows;
    int m_cols = 0;
};
