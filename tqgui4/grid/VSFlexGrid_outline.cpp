/*
 * Reads and writes cell fonts and pictures, outline nodes, scrolling, selection and row heights.
 * The store behind m_model holds the values; the setters of cell and row values write there first
 * and then announce the touched cells through CellsChanged. Grid row numbers count the fixed rows,
 * while view rows and model indexes start after them, so code that crosses over adds or subtracts
 * FixedRows(). A collapse travels from the node's state to the store's hidden flags by
 * ApplyOutline, and from there to the view by ShowOutlineRows, in that order.
 */
#include "VSFlexGrid.h"

#include "TQException.h"
#include "VSFlexGridEvents.h"
#include "VSFlexGridModel.h"
#include "VSFlexGridSelection.h"
#include "VSFlexGridView.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace {

// Pixels of indent per outline level, and the side of a node's marker.
constexpr int kIndentStep = 12;
constexpr int kMarkerSide = 9;

} // namespace

bool CVSFlexGrid::CellFontBold(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    // The font value holds one bit per style, so the mask reads bold whatever the italic bit says.
    return m_model->Store().Colors(row, col).font & CVSFlexGridStore::FontBold;
}

void CVSFlexGrid::SetCellFontBold(int32_t row, int32_t col, bool bold) {
    SetFonts(row, col, row, col, CVSFlexGridStore::FontBold, bold);
}

void CVSFlexGrid::SetCellFontBold(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                  bool bold) {
    SetFonts(row1, col1, row2, col2, CVSFlexGridStore::FontBold, bold);
}

bool CVSFlexGrid::CellFontItalic(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    return m_model->Store().Colors(row, col).font & CVSFlexGridStore::FontItalic;
}

void CVSFlexGrid::SetCellFontItalic(int32_t row, int32_t col, bool italic) {
    SetFonts(row, col, row, col, CVSFlexGridStore::FontItalic, italic);
}

void CVSFlexGrid::SetCellFontItalic(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                    bool italic) {
    SetFonts(row1, col1, row2, col2, CVSFlexGridStore::FontItalic, italic);
}

// Switches one style bit for a block whose corners may come in any order. The single-cell setters
// pass the same cell as both corners.
void CVSFlexGrid::SetFonts(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                           uint8_t style, bool on) {
    // Both corners are checked before the first write, so the loops below need no checks of their
    // own.
    for (const int32_t row : {row1, row2})
        CheckRow(row);
    for (const int32_t col : {col1, col2})
        CheckCol(col);
    // Corners at rows 5 and 2 give top 2 and bottom 5; both ends belong to the block.
    const auto [top, bottom] = std::minmax(row1, row2);
    const auto [left, right] = std::minmax(col1, col2);
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t col = left; col <= right; ++col)
            m_model->Store().SetFont(row, col, style, on);
    }
    m_model->CellsChanged(top, left, bottom, right);
}

QImage CVSFlexGrid::CellPicture(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    return m_model->Store().Picture(row, col);
}

void CVSFlexGrid::SetCellPicture(int32_t row, int32_t col, const QImage& picture) {
    CheckRow(row);
    CheckCol(col);
    m_model->Store().SetPicture(row, col, picture);
    m_model->CellsChanged(row, col, row, col);
}

int16_t CVSFlexGrid::RowOutlineLevel(int32_t row) const {
    CheckRow(row);
    return int16_t(m_model->Store().OutlineLevel(row));
}

void CVSFlexGrid::SetRowOutlineLevel(int32_t row, int16_t level) {
    CheckRow(row);
    // A negative level is stored as 0.
    m_model->Store().SetOutlineLevel(row, std::max<int16_t>(level, 0));
    m_model->CellsChanged(row, 0, row, Cols() - 1);
}

bool CVSFlexGrid::IsSubtotal(int32_t row) const {
    CheckRow(row);
    return m_model->Store().IsNode(row);
}

void CVSFlexGrid::SetIsSubtotal(int32_t row, bool node) {
    CheckRow(row);
    m_model->Store().SetNode(row, node);
    m_model->CellsChanged(row, 0, row, Cols() - 1);
}

int32_t CVSFlexGrid::IsCollapsed(int32_t row) const {
    CheckRow(row);
    return m_model->Store().NodeState(row);
}

// Takes any state from flexOutlineExpanded to flexOutlineCollapsed. Unlike ToggleNode it raises no
// collapse events, so it can't be cancelled.
void CVSFlexGrid::SetIsCollapsed(int32_t row, int32_t state) {
    CheckRow(row);
    if (state < flexOutlineExpanded || state > flexOutlineCollapsed)
        TQ_THROW(kSubscriptOutOfRange, 0);
    ChangeNode(row, state);
}

// Expects a checked row. The state is recorded even when the node itself is hidden; only the work
// on the rows below is skipped then.
void CVSFlexGrid::ChangeNode(int32_t row, int32_t state) {
    CVSFlexGridStore& store = m_model->Store();
    store.SetNodeState(row, state);
    // Below a hidden node every row stays hidden whatever its state.
    if (store.Hidden(row))
        return;
    // The end is exclusive. ApplyOutline has to run before ShowOutlineRows, which merely copies
    // the store's hidden flags to the view.
    const int end = store.SubtreeEnd(row);
    store.ApplyOutline(row, end);
    ShowOutlineRows(row, end);
    m_model->CellsChanged(row, 0, row, Cols() - 1);
}

// Opens the nodes above the given level and closes the rest: with level 1, nodes at level 0 are
// expanded and those at level 1 or deeper collapsed. Level 0 collapses all nodes, a negative level
// expands them all. Hidden flags are worked out once, after the last state is set.
void CVSFlexGrid::Outline(int16_t level) {
    CVSFlexGridStore& store = m_model->Store();
    for (int32_t row = FixedRows(); row < Rows(); ++row) {
        if (store.IsNode(row))
            store.SetNodeState(row, level < 0 || store.OutlineLevel(row) < level
                                        ? flexOutlineExpanded
                                        : flexOutlineCollapsed);
    }
    store.ApplyOutline(FixedRows(), Rows());
    ShowOutlineRows(FixedRows(), Rows());
    m_model->CellsChanged(FixedRows(), 0, Rows() - 1, Cols() - 1);
}

// Climbs from parent to parent. flexNTParent stops at the first one found, any other value goes on
// to the outermost. The result is 0 when no parent lies at or below the first scrolling row.
int32_t CVSFlexGrid::GetNodeRow(int32_t row, int32_t which) const {
    CheckRow(row);
    const CVSFlexGridStore& store = m_model->Store();
    int32_t found = 0;
    for (int32_t parent = store.ParentNode(row); parent >= FixedRows();
         parent = store.ParentNode(parent)) {
        found = parent;
        if (which == flexNTParent)
            break;
    }
    return found;
}

bool CVSFlexGrid::RowHidden(int32_t row) const {
    CheckRow(row);
    return m_model->Store().Hidden(row);
}

void CVSFlexGrid::ToggleNode(int32_t row) {
    CheckRow(row);
    if (!m_model->Store().IsNode(row))
        return;
    // The target state: an expanded node collapses, and a node in any other state expands.
    const auto state = int16_t(IsCollapsed(row) == flexOutlineExpanded ? flexOutlineCollapsed
                                                                        : flexOutlineExpanded);
    int32_t cancel = 0;
    // The handler hears of the new state before anything changes; a nonzero cancel leaves the node
    // as it was and suppresses AfterCollapseFG.
    Sink()->BeforeCollapseFG(row, state, &cancel);
    if (cancel)
        return;
    ChangeNode(row, state);
    Sink()->AfterCollapseFG(row, state);
}

void CVSFlexGrid::ShowOutlineRows(int32_t first, int32_t end) {
    // A view that lags the store gets the rows at its next reset.
    if (!m_model->InStep())
        return;
    const CVSFlexGridStore& store = m_model->Store();
    // Starting at FixedRows() keeps the view row below from going negative. The end is exclusive.
    for (int32_t row = std::max(first, FixedRows()); row < end; ++row) {
        const int shown = row - FixedRows();
        if (m_view->isRowHidden(shown) != store.Hidden(row))
            m_view->setRowHidden(shown, store.Hidden(row));
    }
}

int32_t CVSFlexGrid::TopRow() const {
    // rowAt gives -1 when no row lies at the top of the viewport, as in an empty grid; the first
    // scrolling row is reported then.
    const int shown = m_view->rowAt(0);
    return shown < 0 ? FixedRows() : shown + FixedRows();
}

void CVSFlexGrid::SetTopRow(int32_t row) {
    CheckRow(row);
    // The model index below is only right once the model has caught up with the store. Fixed rows
    // are accepted but scroll nothing.
    m_model->Sync();
    if (row < FixedRows())
        return;
    m_view->ScrollToNow(m_model->index(row - FixedRows(), 0), QAbstractItemView::PositionAtTop);
}

void CVSFlexGrid::Select(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
    for (const int32_t r : {row, rowSel})
        CheckRow(r);
    for (const int32_t c : {col, colSel})
        CheckCol(c);
    m_model->Sync();
    SetRow(row);
    SetCol(col);
    const auto [top, bottom] = std::minmax(row, rowSel);
    const auto [left, right] = std::minmax(col, colSel);
    // Fixed rows and columns have no model indexes, so a range that touches them moves the current
    // cell and leaves the selection to SetRow and SetCol.
    if (top < FixedRows() || left < FixedCols())
        return;
    // With one fixed row and one fixed column, cells (3,2) to (1,4) become model rows 0 to 2 and
    // columns 1 to 3.
    const QItemSelection range(m_model->index(top - FixedRows(), left - FixedCols()),
                               m_model->index(bottom - FixedRows(), right - FixedCols()));
    m_selection->select(range, QItemSelectionModel::ClearAndSelect);
}

int32_t CVSFlexGrid::RowHeight(int32_t row) const {
    CheckRow(row);
    // Fixed rows are shown by the horizontal header, so its height stands for theirs.
    const int pixels = row < FixedRows() ? m_view->horizontalHeader()->height()
                                         : m_view->rowHeight(row - FixedRows());
    return pixels * TwipsPerPixelY();
}

void CVSFlexGrid::AutoSizeRows(int32_t left, int32_t right) {
    // Most rows hold one line: only rows with more lines or a taller picture are measured
    // and resized, so a long grid costs one pass over its texts.
    const CVSFlexGridStore& store = m_model->Store();
    const QFontMetrics metrics(m_view->font());
    const int standard = m_view->verticalHeader()->defaultSectionSize();
    // The room a standard row leaves around its text, kept for taller rows too. With a standard of
    // 24 and a font height and line spacing of 16 it is 8: three lines need 3 * 16 + 8 = 56
    // pixels, a picture 40 high needs 48.
    const int padding = std::max(standard - metrics.height(), 0);
    for (int32_t row = FixedRows(); row < Rows(); ++row) {
        int height = standard;
        for (int32_t col = left; col <= right; ++col) {
            const int lines = int(store.Text(row, col).count(u'\n')) + 1;
            height = std::max(height, lines * metrics.lineSpacing() + padding);
            height = std::max(height, store.Picture(row, col).height() + padding);
        }
        const int shown = row - FixedRows();
        if (m_view->rowHeight(shown) != height)
            m_view->setRowHeight(shown, height);
    }
}

int CVSFlexGrid::OutlineIndent(const QModelIndex& index) const {
    const int row = index.row() + FixedRows();
    // Only the first view column is indented. The row test covers an index that reaches past the
    // store's last row.
    if (index.column() != 0 || row >= Rows())
        return 0;
    const CVSFlexGridStore& store = m_model->Store();
    const int level = store.OutlineLevel(row);
    if (!store.IsNode(row) && level == 0)
        return 0;
    // The extra step makes room for the marker: a node at level 0 is indented by 12 pixels, a row
    // at level 2 by 36.
    return (level + 1) * kIndentStep;
}

bool CVSFlexGrid::HasMarker(const QModelIndex& index) const {
    const int row = index.row() + FixedRows();
    // OutlineIndent goes first because it also rules out other columns and rows past the end,
    // before the store is asked about the row.
    return OutlineIndent(index) > 0 && m_model->Store().IsNode(row) &&
           m_model->Store().HasChildren(row);
}

QRect CVSFlexGrid::MarkerRect(const QModelIndex& index, const QRect& cell) const {
    const int level = m_model->Store().OutlineLevel(index.row() + FixedRows());
    // Centres the marker in the step that follows the level's own indent. At level 2 it starts 24
    // + 1 = 25 pixels into the cell and ends before the text at 36.
    const int left = cell.left() + level * kIndentStep + (kIndentStep - kMarkerSide) / 2;
    const int top = cell.top() + (cell.height() - kMarkerSide) / 2;
    return {left, top, kMarkerSide, kMarkerSide};
}
