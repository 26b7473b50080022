/*
 * Presents the store's cells to Qt views as a flat table of body cells, with the first fixed row
 * and column as headers. Positions from a view gain the fixed counts on the way to the store, and
 * changes reported in grid positions lose them on the way back. Views are given cached row and
 * column counts, which change only between the begin and end calls that announce it. While redraw
 * is off, changes of shape only mark the cache stale; SetRedraw or Sync then catches up with one
 * reset.
 */
#include "VSFlexGridModel.h"

#include "TQWinDefs.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace {

// A COLORREF holds red in its lowest byte, so 0x000000FF becomes QColor(255, 0, 0).
QColor FromColorRef(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Only the styles set: the view's font gives the rest.
QVariant FontOf(uint8_t style) {
    if (!style)
        return {};
    QFont font;
    if (style & CVSFlexGridStore::FontBold)
        font.setBold(true);
    if (style & CVSFlexGridStore::FontItalic)
        font.setItalic(true);
    return font;
}

} // namespace

// Either function may be empty; setData tests each before calling it.
CVSFlexGridModel::CVSFlexGridModel(Validator validate, EditedHandler edited)
    : m_validate(std::move(validate)), m_edited(std::move(edited)) {}

void CVSFlexGridModel::SetFixed(int rows, int cols) {
    m_fixedRows = rows;
    m_fixedCols = cols;
    ShapeChanged();
}

void CVSFlexGridModel::SetRedraw(bool on) {
    m_redraw = on;
    if (on && m_stale)
        ShapeChanged();
}

// Brings the counts up to date even while redraw is off. ShapeChanged would merely mark them stale
// in that state, so the flag is raised for the call and then put back.
void CVSFlexGridModel::Sync() {
    if (!m_stale)
        return;
    const bool redraw = m_redraw;
    m_redraw = true;
    ShapeChanged();
    m_redraw = redraw;
}

void CVSFlexGridModel::ShapeChanged() {
    if (!m_redraw) {
        m_stale = true;
        return;
    }
    beginResetModel();
    // Clamped because a store may have fewer rows than are fixed: 1 row with 2 fixed gives 0, not
    // -1.
    m_shownRows = std::max(m_store.Rows() - m_fixedRows, 0);
    m_shownCols = std::max(m_store.Cols() - m_fixedCols, 0);
    m_stale = false;
    endResetModel();
}

// Call after the store has the row, since the fallback reset reads the store's counts. A position
// just past the end is an append: with 2 fixed rows and 5 shown, row 7 gives 5 and is accepted. A
// fixed row, or counts already stale, need the full reset.
void CVSFlexGridModel::RowInserted(int row) {
    const int shown = row - m_fixedRows;
    if (!m_redraw || m_stale || shown < 0 || shown > m_shownRows) {
        ShapeChanged();
        return;
    }
    beginInsertRows({}, shown, shown);
    ++m_shownRows;
    endInsertRows();
}

void CVSFlexGridModel::RowRemoved(int row) {
    const int shown = row - m_fixedRows;
    // Unlike an insertion, the position must be an existing shown row, so one equal to the count
    // also leads to a reset.
    if (!m_redraw || m_stale || shown < 0 || shown >= m_shownRows) {
        ShapeChanged();
        return;
    }
    beginRemoveRows({}, shown, shown);
    --m_shownRows;
    endRemoveRows();
}

void CVSFlexGridModel::CellsChanged(int row1, int col1, int row2, int col2) {
    if (!m_redraw || m_stale)
        return;
    if (row1 < m_fixedRows && m_shownCols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_shownCols - 1);
    if (col1 < m_fixedCols && m_shownRows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_shownRows - 1);
    // Clips the range to the body. With 1 fixed row, grid rows 0 to 3 become 0 to 2; a range
    // wholly in the fixed rows ends at -1, below the top, and sends no signal.
    const int top = std::max(row1 - m_fixedRows, 0);
    const int left = std::max(col1 - m_fixedCols, 0);
    const int bottom = std::min(row2 - m_fixedRows, m_shownRows - 1);
    const int right = std::min(col2 - m_fixedCols, m_shownCols - 1);
    if (top <= bottom && left <= right)
        emit dataChanged(index(top, left), index(bottom, right));
}

int CVSFlexGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : m_shownRows;
}

int CVSFlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shownCols;
}

bool CVSFlexGridModel::InStore(int row, int col) const {
    return row >= 0 && col >= 0 && row < m_store.Rows() && col < m_store.Cols();
}

// Takes grid positions, fixed cells included, and serves both data and headerData.
QVariant CVSFlexGridModel::Cell(int row, int col, int role) const {
    // While drawing is suspended the view may ask for cells the store no longer has.
    if (!InStore(row, col))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_store.Text(row, col);
    case Qt::BackgroundRole:
        // 0 counts as no colour set, and the empty variant leaves the view's own colour in place.
        if (const COLORREF back = m_store.Colors(row, col).back)
            return FromColorRef(back);
        return {};
    case Qt::ForegroundRole:
        if (const COLORREF fore = m_store.Colors(row, col).fore)
            return FromColorRef(fore);
        return {};
    case Qt::FontRole:
        return FontOf(m_store.Colors(row, col).font);
    case Qt::DecorationRole:
        if (QImage picture = m_store.Picture(row, col); !picture.isNull())
            return picture;
        return {};
    default:
        return {};
    }
}

QVariant CVSFlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    return Cell(index.row() + m_fixedRows, index.column() + m_fixedCols, role);
}

bool CVSFlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = index.row() + m_fixedRows;
    const int col = index.column() + m_fixedCols;
    // A refused edit returns before the store is touched, so the old text remains.
    if (!InStore(row, col) || (m_validate && !m_validate(row, col)))
        return false;
    m_store.SetText(row, col, value.toString());
    emit dataChanged(index, index);
    // Comes last, so the handler finds the new text in the store and the views already told.
    if (m_edited)
        m_edited(row, col);
    return true;
}

QVariant CVSFlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only grid row 0 feeds the horizontal header, however many rows are fixed. With 1 fixed
    // column, section 2 reads column 3.
    if (orientation == Qt::Horizontal && m_fixedRows > 0)
        return Cell(0, section + m_fixedCols, role);
    if (orientation == Qt::Vertical && m_fixedCols > 0)
        return Cell(section + m_fixedRows, 0, role);
    return {};
}

Qt::ItemFlags CVSFlexGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    // Without this flag a view opens no editor on the cell.
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}
