#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QColor;
class QPainter;

// The layout of a painting grid over its window: at most 20 columns and 20 rows of cells
// (window size - 2) / count whole pixels each, starting at the top left, and the frame one
// pixel past the last cell. The grids keep fixed arrays of 20 x 20 cells, so a count
// outside 1..20 is refused and the previous layout kept.
class CCellGrid {
public:
    static constexpr int MaxCount = 20;
    // Light grey of the grid lines and the hatching of the cells left out.
    static const QColor& LineColor();

    bool SetGrid(int columns, int rows, QSize window);
    // The same counts over a window of another size.
    void Relayout(QSize window);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    QSize CellSize() const { return {m_width, m_height}; }
    QRect Cell(int column, int row) const;
    // The cell under point; false outside every cell.
    bool HitTest(QPoint point, int& column, int& row) const;
    // The cells with the frame around them.
    QRect Area() const;
    // A cell and the grid lines on its edges, for a repaint of that cell alone.
    QRect CellWithEdges(int column, int row) const;

    // A vertical line at each column's left edge over the grid's height and a horizontal
    // one at each row's top over its width.
    void DrawLines(QPainter& painter) const;
    // The frame: grey on the top and left, white on the bottom and right.
    void DrawFrame(QPainter& painter) const;
    // A diagonal cross hatch in the line colour.
    static void Hatch(QPainter& painter, const QRect& cell);
    // The whole grid area hatched over a background, drawn once per size and background:
    // a pattern fill of the area costs more than copying its pixels.
    const QImage& HatchedArea(const QColor& background);

private:
    QImage m_hatched;
    QRgb m_hatchedBackground = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_width = 0;
    int m_height = 0;
};
