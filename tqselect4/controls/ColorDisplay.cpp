/*
 * Lets the user paint and erase colour cells with the mouse and converts them to and from a byte
 * array. Mouse events go through PaintAt, which applies the brush, to SetCell, which stores the
 * cell and asks for a repaint of its area only. The geometry comes from the grid object, while the
 * cells live in a fixed array whose numbering does not depend on the grid's size. A resize
 * therefore moves the cells on screen but leaves their contents alone.
 */
#include "controls/ColorDisplay.h"

#include "TQGUIWinDefs.h"

#include <QMouseEvent>
#include <QPainter>

CColorDisplay::CColorDisplay(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

CColorDisplay::~CColorDisplay() = default;

bool CColorDisplay::SetGrid(int columns, int rows) {
    if (!m_grid.SetGrid(columns, rows, size()))
        return false;
    update();
    return true;
}

void CColorDisplay::Clear() {
    // Cells outside the current grid keep their contents and reappear if the grid grows later.
    for (int column = 0; column < m_grid.Columns(); ++column)
        for (int row = 0; row < m_grid.Rows(); ++row)
            m_cells[Index(column, row)] = SCell();
    update();
}

void CColorDisplay::SetCells(const Cells& entries) {
    for (int column = 0; column < m_grid.Columns(); ++column) {
        for (int row = 0; row < m_grid.Rows(); ++row) {
            // Four bytes per cell: column 2, row 3 is cell 2 * 20 + 3 = 43, so its entry starts at
            // byte 172. GetCells uses the same layout.
            const unsigned char* entry = &entries[4 * Index(column, row)];
            // Any nonzero fourth byte counts as painted; GetCells writes it back as 255.
            m_cells[Index(column, row)] = {RGB(entry[0], entry[1], entry[2]), entry[3] != 0};
        }
    }
    update();
}

void CColorDisplay::GetCells(Cells& entries) const {
    for (int column = 0; column < m_grid.Columns(); ++column) {
        for (int row = 0; row < m_grid.Rows(); ++row) {
            const SCell& cell = m_cells[Index(column, row)];
            unsigned char* entry = &entries[4 * Index(column, row)];
            entry[0] = uint8_t(GetRValue(cell.color));
            entry[1] = uint8_t(GetGValue(cell.color));
            entry[2] = uint8_t(GetBValue(cell.color));
            entry[3] = cell.painted ? 255 : 0;
        }
    }
}

void CColorDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = QColorOf(GetSysColor(COLOR_BTNFACE));
    painter.fillRect(rect(), face);
    if (isEnabled() && m_grid.Columns() > 0) {
        // The hatching lies in window coordinates, so one hatched area stands for every
        // empty cell; the painted cells cover it.
        painter.drawImage(0, 0, m_grid.HatchedArea(face));
        for (int column = 0; column < m_grid.Columns(); ++column) {
            for (int row = 0; row < m_grid.Rows(); ++row) {
                const SCell& cell = m_cells[Index(column, row)];
                if (cell.painted)
                    painter.fillRect(m_grid.Cell(column, row), QColorOf(cell.color));
            }
        }
        // The lines come after the cells because each cell's rectangle includes its left and top
        // line, which the fill would cover.
        m_grid.DrawLines(painter);
    }
    m_grid.DrawFrame(painter);
}

void CColorDisplay::ShowCursorFor(Qt::KeyboardModifiers modifiers) {
    setCursor(modifiers & Qt::ControlModifier ? Qt::ArrowCursor : Qt::CrossCursor);
}

void CColorDisplay::mousePressEvent(QMouseEvent* event) {
    ShowCursorFor(event->modifiers());
    if (event->button() == Qt::LeftButton) {
        if (!(event->modifiers() & Qt::ControlModifier))
            PaintAt(event->position().toPoint(), false);
        return;
    }
    int column = 0;
    int row = 0;
    // The right button empties the one cell under it, whatever the brush.
    if (event->button() == Qt::RightButton && m_grid.HitTest(event->position().toPoint(), column, row))
        SetCell(column, row, SCell());
}

void CColorDisplay::mouseMoveEvent(QMouseEvent* event) {
    ShowCursorFor(event->modifiers());
    if (event->modifiers() & Qt::ControlModifier)
        return;
    // A move event reports held buttons in buttons(), not button(). With both held, the left one
    // wins and paints.
    if (event->buttons() & Qt::LeftButton)
        PaintAt(event->position().toPoint(), false);
    else if (event->buttons() & Qt::RightButton)
        PaintAt(event->position().toPoint(), true);
}

void CColorDisplay::PaintAt(QPoint point, bool erase) {
    int column = 0;
    int row = 0;
    if (!m_grid.HitTest(point, column, row) || (m_brush != 0 && m_brush != 1))
        return;
    // The brush is clipped at the grid's edges: size 1 at column 0, row 5 of a 10 x 10 grid covers
    // columns 0 to 1 and rows 4 to 6.
    for (int r = std::max(0, row - m_brush); r <= std::min(m_grid.Rows() - 1, row + m_brush); ++r) {
        for (int c = std::max(0, column - m_brush); c <= std::min(m_grid.Columns() - 1, column + m_brush); ++c) {
            // Cells that already have the current colour are skipped, so a drag across them causes
            // no repaint.
            const SCell& cell = m_cells[Index(c, r)];
            if (erase)
                SetCell(c, r, SCell());
            else if (!cell.painted || cell.color != m_current)
                SetCell(c, r, {m_current, true});
        }
    }
}

void CColorDisplay::SetCell(int column, int row, SCell cell) {
    m_cells[Index(column, row)] = cell;
    // One pixel more on the right and bottom takes in the neighbours' grid lines.
    update(m_grid.CellWithEdges(column, row));
}

void CColorDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_grid.Relayout(size());
}

void CColorDisplay::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
