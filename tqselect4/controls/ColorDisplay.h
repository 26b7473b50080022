#pragma once

#include "TQWinDefs.h"
#include "controls/CellGrid.h"

#include <QWidget>
#include <array>

// A grid of colour cells the user paints with the current colour (left button) and empties
// (right button), with a brush of one cell or of 3 x 3 cells; CTRL held paints nothing. The
// cell of column c and row r is number c x 20 + r, whatever the grid's size.
class CColorDisplay : public QWidget {
public:
    static constexpr int CellCount = CCellGrid::MaxCount * CCellGrid::MaxCount;
    // Red, green, blue and 255 when painted (0 when empty) for each cell.
    using Cells = std::array<unsigned char, 4 * CellCount>;
    static constexpr COLORREF EmptyColor = RGB(225, 225, 225);

    explicit CColorDisplay(QWidget* parent = nullptr);
    ~CColorDisplay() override;

    // Lays the cells out over the window and repaints; false for counts outside 1..20.
    bool SetGrid(int columns, int rows);
    void SetCurrentColor(COLORREF color) { m_current = color; }
    COLORREF CurrentColor() const { return m_current; }
    // 0: one cell; 1: 3 x 3 cells; other sizes paint nothing.
    void SetBrushSize(int size) { m_brush = size; }
    int BrushSize() const { return m_brush; }
    // Every cell of the grid empty.
    void Clear();
    // The cells of the grid from their entries; the other entries are not read.
    void SetCells(const Cells& entries);
    // The entries of the grid's cells; the other entries are not written.
    void GetCells(Cells& entries) const;

    const CCellGrid& Grid() const { return m_grid; }
    bool IsPainted(int column, int row) const { return m_cells[Index(column, row)].painted; }
    COLORREF CellColor(int column, int row) const { return m_cells[Index(column, row)].color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct SCell {
        COLORREF color = EmptyColor;
        bool painted = false;
    };
    static size_t Index(int column, int row) { return size_t(column * CCellGrid::MaxCount + row); }
    // Paints or empties the brush's cells around the cell under point.
    void PaintAt(QPoint point, bool erase);
    void SetCell(int column, int row, SCell cell);
    void ShowCursorFor(Qt::KeyboardModifiers modifiers);

    CCellGrid m_grid;
    int m_brush = 0;
    COLORREF m_current = RGB(255, 0, 0);
    std::array<SCell, CellCount> m_cells{};
};
