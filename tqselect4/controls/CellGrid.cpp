/*
 * Computes the cell geometry of a painting grid and draws its lines, frame and hatching. SetGrid
 * fixes the counts and Relayout derives the cell size from them, which the hit test and the
 * drawing then use. Until SetGrid succeeds the counts are zero and no point hits a cell.
 */
#include "controls/CellGrid.h"

#include "KSPIPWndGadget.h"

#include <QColor>
#include <QPainter>

const QColor& CCellGrid::LineColor() {
    static const QColor grey(192, 192, 192);
    return grey;
}

bool CCellGrid::SetGrid(int columns, int rows, QSize window) {
    if (columns < 1 || columns > MaxCount || rows < 1 || rows > MaxCount)
        return false;
    m_columns = columns;
    m_rows = rows;
    Relayout(window);
    return true;
}

void CCellGrid::Relayout(QSize window) {
    if (m_columns == 0)
        return;
    // Two pixels are kept back for the frame, and the division's remainder stays unused at the
    // right and bottom: a window 202 wide with 7 columns gives 200 / 7 = 28 per cell, and Area is
    // 197 wide.
    m_width = std::max(0, window.width() - 2) / m_columns;
    m_height = std::max(0, window.height() - 2) / m_rows;
}

QRect CCellGrid::Cell(int column, int row) const {
    return {column * m_width, row * m_height, m_width, m_height};
}

bool CCellGrid::HitTest(QPoint point, int& column, int& row) const {
    // Zero sizes would divide by zero, and a slightly negative coordinate would round to cell 0.
    if (m_width == 0 || m_height == 0 || point.x() < 0 || point.y() < 0)
        return false;
    column = point.x() / m_width;
    row = point.y() / m_height;
    // The outputs are already written here, so they may be out of range when the result is false.
    return column < m_columns && row < m_rows;
}

QRect CCellGrid::Area() const {
    return {0, 0, m_columns * m_width + 1, m_rows * m_height + 1};
}

QRect CCellGrid::CellWithEdges(int column, int row) const {
    return Cell(column, row).adjusted(0, 0, 1, 1);
}

void CCellGrid::DrawLines(QPainter& painter) const {
    const int width = m_columns * m_width;
    const int height = m_rows * m_height;
    for (int column = 0; column < m_columns; ++column)
        painter.fillRect(column * m_width, 0, 1, height, LineColor());
    for (int row = 0; row < m_rows; ++row)
        painter.fillRect(0, row * m_height, width, 1, LineColor());
}

void CCellGrid::DrawFrame(QPainter& painter) const {
    KSPIPWndGadget::Draw3dRect(painter, Area(), QColor(128, 128, 128), Qt::white);
}

void CCellGrid::Hatch(QPainter& painter, const QRect& cell) {
    painter.fillRect(cell, QBrush(LineColor(), Qt::DiagCrossPattern));
}

const QImage& CCellGrid::HatchedArea(const QColor& background) {
    const QSize size = Area().size();
    if (m_hatched.size() != size || m_hatchedBackground != background.rgb()) {
        m_hatched = QImage(size, QImage::Format_RGB32);
        m_hatched.fill(background);
        m_hatchedBackground = background.rgb();
        QPainter painter(&m_hatched);
        Hatch(painter, m_hatched.rect());
    }
    return m_hatched;
}
