/*
 * Shows a store of cells in a Qt table view and reports what happens to an event sink. Callers
 * count rows and columns with the fixed ones included, while the view shows the fixed row and
 * column as its headers and leaves them out of its indexes, so FixedRows() and FixedCols() are
 * added or taken off at each crossing. Setters write the store first and then tell the model what
 * changed. Signals and callbacks from the view, selection and model become sink events, many of
 * which can be cancelled. While m_settingWidths or m_reverting is set, the grid's own changes are
 * not reported as the user's.
 */
#include "VSFlexGrid.h"

#include "TQException.h"
#include "TQGUIWinDefs.h"
#include "VSFlexGridDelegate.h"
#include "VSFlexGridEvents.h"
#include "VSFlexGridModel.h"
#include "VSFlexGridSelection.h"
#include "VSFlexGridView.h"

#include <QDrag>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

// One runner for all grids of the process. While it is empty, OLEDrag starts the drag through Qt.
CVSFlexGrid::DragRunner& Runner() {
    static CVSFlexGrid::DragRunner runner;
    return runner;
}

// The clipboard format of Unicode text, which an automatic drag offers.
constexpr int16_t kUnicodeText = 13;

} // namespace

CVSFlexGrid::CVSFlexGrid(QWidget* parent)
    : QWidget(parent),
      m_model(std::make_unique<CVSFlexGridModel>(
          [this](int row, int col) { return OnValidateEdit(row, col); },
          [this](int row, int col) { OnAfterEdit(row, col); })),
      m_delegate(std::make_unique<CVSFlexGridDelegate>(this)),
      m_view(std::make_unique<CVSFlexGridView>(this)) {
    // The model goes in first: setModel gives the view a new selection model of its own, which
    // setSelectionModel then replaces with one on the same model.
    m_view->setModel(m_model.get());
    m_selection = std::make_unique<CVSFlexGridSelection>(
        m_model.get(), [this](const QModelIndex& current) { return AllowCurrent(current); },
        [this](const QItemSelection& selection) { return AllowSelection(selection); });
    m_view->setSelectionModel(m_selection.get());
    m_view->setItemDelegate(m_delegate.get());
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    // MouseMove and MouseRow follow the mouse without a button held too.
    m_view->setMouseTracking(true);
    // Connected last, so the setup above raises no events.
    HookView();
}

CVSFlexGrid::~CVSFlexGrid() {
    // The view goes first: it still reads the model while it is torn down.
    m_view.reset();
}

void CVSFlexGrid::HookView() {
    // The view's index row 0 is grid row 1 when there is a fixed row. With no current cell, -1 is
    // passed on.
    connect(m_selection.get(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                OnCurrentChanged(current.isValid() ? current.row() + FixedRows() : -1,
                                 current.isValid() ? current.column() + FixedCols() : -1);
            });
    connect(m_selection.get(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnSelectionChanged(); });
    // Both bars share one handler, which finds out from their values what has moved.
    for (QScrollBar* bar : {m_view->verticalScrollBar(), m_view->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
    // The -1 says which direction was resized: no row here, no column in the next connection.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int oldSize) { OnUserResize(-1, section, oldSize); });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int oldSize) { OnUserResize(section, -1, oldSize); });
    // A reset shows every row again: the rows below collapsed nodes go back into hiding.
    connect(m_model.get(), &QAbstractItemModel::modelReset, this,
            [this] { ShowOutlineRows(FixedRows(), Rows()); });
    // Qt names the last inserted row, while ShowOutlineRows takes the end after it: index rows 2
    // to 4 under one fixed row become 3 to 6, meaning grid rows 3, 4 and 5.
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                ShowOutlineRows(first + FixedRows(), last + 1 + FixedRows());
            });
}

void CVSFlexGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view fills the grid.
    m_view->setGeometry(rect());
}

// Never null, so events can be raised without a test; without a sink they go to a shared default
// object.
CVSFlexGridEvents* CVSFlexGrid::Sink() const {
    static CVSFlexGridEvents ignored;
    return m_sink ? m_sink : &ignored;
}

QWidget* CVSFlexGrid::View() const {
    return m_view.get();
}

// Shift is 1, Ctrl 2 and Alt 4, added up: Ctrl+Alt gives 6.
int16_t CVSFlexGrid::ShiftState(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                   (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// Keeps the current cell inside a grid that has shrunk. With no rows or columns left it becomes
// -1, which means none.
void CVSFlexGrid::ClampCurrent() {
    m_row = std::min(m_row, Rows() - 1);
    m_col = std::min(m_col, Cols() - 1);
}

void CVSFlexGrid::CheckRow(int32_t row) const {
    if (row < 0 || row >= Rows())
        TQ_THROW(kSubscriptOutOfRange, 0);
}

void CVSFlexGrid::CheckCol(int32_t col) const {
    if (col < 0 || col >= Cols())
        TQ_THROW(kSubscriptOutOfRange, 0);
}

int32_t CVSFlexGrid::Rows() const {
    return m_model->Store().Rows();
}

// The store must have its new size before ShapeChanged makes the model look at it, and
// ClampCurrent needs the new count.
void CVSFlexGrid::SetRows(int32_t rows) {
    if (rows < 0)
        TQ_THROW(kSubscriptOutOfRange, 0);
    m_model->Store().SetRows(rows);
    m_model->ShapeChanged();
    ClampCurrent();
}

int32_t CVSFlexGrid::Cols() const {
    return m_model->Store().Cols();
}

void CVSFlexGrid::SetCols(int32_t cols) {
    if (cols < 0)
        TQ_THROW(kSubscriptOutOfRange, 0);
    m_model->Store().SetCols(cols);
    m_model->ShapeChanged();
    ClampCurrent();
}

int32_t CVSFlexGrid::FixedRows() const {
    return m_model->FixedRows();
}

// At most one fixed row, because the view's single horizontal header stands for it.
void CVSFlexGrid::SetFixedRows(int32_t rows) {
    if (rows < 0 || rows > 1)
        TQ_THROW(kSubscriptOutOfRange, 0);
    m_view->horizontalHeader()->setVisible(rows == 1);
    m_model->SetFixed(rows, FixedCols());
}

int32_t CVSFlexGrid::FixedCols() const {
    return m_model->FixedCols();
}

// The vertical header plays the same part for the fixed column, so the limit is again one.
void CVSFlexGrid::SetFixedCols(int32_t cols) {
    if (cols < 0 || cols > 1)
        TQ_THROW(kSubscriptOutOfRange, 0);
    m_view->verticalHeader()->setVisible(cols == 1);
    m_model->SetFixed(FixedRows(), cols);
}

void CVSFlexGrid::SetRow(int32_t row) {
    CheckRow(row);
    // Kept even if the view cannot follow: a cell in the fixed row or column has no index, and
    // neither has one whose column is still -1.
    m_row = row;
    if (row >= FixedRows() && m_col >= FixedCols())
        m_view->setCurrentIndex(m_model->index(row - FixedRows(), m_col - FixedCols()));
}

void CVSFlexGrid::SetCol(int32_t col) {
    CheckCol(col);
    // As in SetRow, the column is kept even while the row is fixed or unset.
    m_col = col;
    if (m_row >= FixedRows() && col >= FixedCols())
        m_view->setCurrentIndex(m_model->index(m_row - FixedRows(), col - FixedCols()));
}

QString CVSFlexGrid::TextMatrix(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    return m_model->Store().Text(row, col);
}

void CVSFlexGrid::SetTextMatrix(int32_t row, int32_t col, const QString& text) {
    CheckRow(row);
    CheckCol(col);
    m_model->Store().SetText(row, col, text);
    // The store does not announce its changes, so the model is told which cell to show anew.
    m_model->CellsChanged(row, col, row, col);
}

int64_t CVSFlexGrid::RowData(int32_t row) const {
    CheckRow(row);
    return m_model->Store().RowData(row);
}

void CVSFlexGrid::SetRowData(int32_t row, int64_t data) {
    CheckRow(row);
    m_model->Store().SetRowData(row, data);
}

COLORREF CVSFlexGrid::CellBackColor(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    return m_model->Store().Colors(row, col).back;
}

COLORREF CVSFlexGrid::CellForeColor(int32_t row, int32_t col) const {
    CheckRow(row);
    CheckCol(col);
    return m_model->Store().Colors(row, col).fore;
}

void CVSFlexGrid::SetCellBackColor(int32_t row, int32_t col, COLORREF colour) {
    SetColors(row, col, row, col, colour, true);
}

void CVSFlexGrid::SetCellBackColor(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                   COLORREF colour) {
    SetColors(row1, col1, row2, col2, colour, true);
}

void CVSFlexGrid::SetCellForeColor(int32_t row, int32_t col, COLORREF colour) {
    SetColors(row, col, row, col, colour, false);
}

void CVSFlexGrid::SetCellForeColor(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                   COLORREF colour) {
    SetColors(row1, col1, row2, col2, colour, false);
}

// Colours a rectangle of cells, background or text by the last argument. Both corners are checked
// before the first write, so a wrong one throws with the store unchanged.
void CVSFlexGrid::SetColors(int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                            COLORREF colour, bool back) {
    for (const int32_t row : {row1, row2})
        CheckRow(row);
    for (const int32_t col : {col1, col2})
        CheckCol(col);
    // The range may be given from either corner.
    const auto [top, bottom] = std::minmax(row1, row2);
    const auto [left, right] = std::minmax(col1, col2);
    CVSFlexGridStore& store = m_model->Store();
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t col = left; col <= right; ++col) {
            if (back)
                store.SetBackColor(row, col, colour);
            else
                store.SetForeColor(row, col, colour);
        }
    }
    // One notice for the whole rectangle rather than one for each cell.
    m_model->CellsChanged(top, left, bottom, right);
}

int32_t CVSFlexGrid::ColWidth(int32_t col) const {
    CheckCol(col);
    // The fixed column is the vertical header, so its width is asked there.
    const int pixels = col < FixedCols() ? m_view->verticalHeader()->width()
                                         : m_view->columnWidth(col - FixedCols());
    return pixels * TwipsPerPixelX();
}

// A col of -1 sets all columns. Twips are cut to whole pixels and negative widths become 0: at 15
// twips per pixel, 1000 gives 66 pixels, which ColWidth reads back as 990.
void CVSFlexGrid::SetColWidth(int32_t col, int32_t twips) {
    if (col != -1)
        CheckCol(col);
    const int pixels = std::max(twips / TwipsPerPixelX(), 0);
    // Keeps OnUserResize from reporting these widths to the sink as resizing by the user.
    m_settingWidths = true;
    // For -1 this runs from 0 through all the columns; for column 3 it starts at 3 and stops at 4,
    // where c == col fails.
    for (int32_t c = std::max(col, 0); c < Cols() && (col == -1 || c == col); ++c) {
        if (c < FixedCols())
            m_view->verticalHeader()->setFixedWidth(pixels);
        else
            m_view->setColumnWidth(c - FixedCols(), pixels);
    }
    m_settingWidths = false;
}

void CVSFlexGrid::AddItem(const QString& item, int32_t row) {
    // A row of -1 appends; so does Rows() itself, which is therefore still in range.
    const int32_t at = row == -1 ? Rows() : row;
    if (at < 0 || at > Rows())
        TQ_THROW(kSubscriptOutOfRange, 0);
    m_model->Store().InsertRow(at, item);
    m_model->RowInserted(at);
}

// The row must be checked and removed while its number is valid; the current cell is clamped last,
// against the new count.
void CVSFlexGrid::RemoveItem(int32_t row) {
    CheckRow(row);
    m_model->Store().RemoveRow(row);
    m_model->RowRemoved(row);
    ClampCurrent();
}

void CVSFlexGrid::Clear() {
    m_model->Store().ClearFrom(FixedRows(), FixedCols());
    m_model->CellsChanged(FixedRows(), FixedCols(), Rows() - 1, Cols() - 1);
}

void CVSFlexGrid::ShowCell(int32_t row, int32_t col) {
    CheckRow(row);
    CheckCol(col);
    // A fixed cell has no index, so the first row or column after it is used: grid row 0 under one
    // fixed row gives max(-1, 0) = 0.
    const QModelIndex index = m_model->index(std::max(row - FixedRows(), 0),
                                             std::max(col - FixedCols(), 0));
    m_view->ScrollToNow(index);
}

void CVSFlexGrid::AutoSize(int32_t col1, int32_t col2) {
    CheckCol(col1);
    CheckCol(col2);
    // The two columns may come in either order.
    const auto [left, right] = std::minmax(col1, col2);
    // Sizing measures the view's rows, which lag the store while drawing is off.
    m_model->Sync();
    m_settingWidths = true;
    if (m_autoSizeMode == flexAutoSizeRowHeight)
        AutoSizeRows(left, right);
    else
        AutoSizeCols(left, right);
    m_settingWidths = false;
}

void CVSFlexGrid::AutoSizeCols(int32_t left, int32_t right) {
    // The limit is in twips: 3000 at 15 per pixel is 200 pixels. A result of 0 means no limit, and
    // the fixed column is not limited at all.
    const int widest = m_colWidthMax / TwipsPerPixelX();
    for (int32_t col = left; col <= right; ++col) {
        if (col < FixedCols()) {
            m_view->verticalHeader()->setFixedWidth(m_view->verticalHeader()->sizeHint().width());
            continue;
        }
        m_view->resizeColumnToContents(col - FixedCols());
        if (widest > 0 && m_view->columnWidth(col - FixedCols()) > widest)
            m_view->setColumnWidth(col - FixedCols(), widest);
    }
}

// Sorts the rows below the fixed one by the current column. The sink may change the order in
// BeforeSortFG; unless it is then one of the two generic orders, nothing is sorted and AfterSortFG
// is not raised.
void CVSFlexGrid::SetSort(int16_t order) {
    if (order == flexSortNone || m_col < 0)
        return;
    // Copied, so both events name the same column even if a handler moves the current cell.
    const int32_t col = m_col;
    Sink()->BeforeSortFG(col, &order);
    if (order != flexSortGenericAscending && order != flexSortGenericDescending)
        return;
    m_model->Store().SortRows(FixedRows(), col, order == flexSortGenericDescending);
    m_model->ShapeChanged();
    Sink()->AfterSortFG(col, &order);
}

bool CVSFlexGrid::Redraw() const {
    return m_model->Redraw();
}

// Both are switched together: the model holds its changes back while drawing is off, and the view
// stops painting.
void CVSFlexGrid::SetRedraw(bool on) {
    m_model->SetRedraw(on);
    m_view->setUpdatesEnabled(on);
}

QString CVSFlexGrid::FontName() const {
    return m_view->font().family();
}

void CVSFlexGrid::SetFontName(const QString& name) {
    QFont font = m_view->font();
    // Windows' alias of the dialog font stands for the system's general font.
    font.setFamily(name == u"MS Shell Dlg 2"
                       ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                       : name);
    m_view->setFont(font);
}

// The model must allow editing and the view must have triggers. Keys open an editor in every
// editable mode, the mouse only with flexEDKbdMouse.
void CVSFlexGrid::SetEditable(int32_t editable) {
    m_editable = editable;
    m_model->SetEditable(editable != flexEDNone);
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (editable != flexEDNone)
        triggers = QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    if (editable == flexEDKbdMouse)
        triggers |= QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked;
    m_view->setEditTriggers(triggers);
}

void CVSFlexGrid::SetOLEDragMode(int32_t mode) {
    m_dragMode = mode;
    // Without automatic drags a pressed mouse selects a range of cells.
    m_view->setDragEnabled(mode == flexOLEDragAutomatic);
}

void CVSFlexGrid::SetOLEDropMode(int32_t mode) {
    m_dropMode = mode;
    m_view->setAcceptDrops(mode == flexOLEDropManual);
    // In a Qt scroll area the viewport receives the drags, so it has to accept drops as well.
    m_view->viewport()->setAcceptDrops(mode == flexOLEDropManual);
}

// Replaces the runner for all grids; an empty one brings Qt's own drag back.
void CVSFlexGrid::SetDragRunner(DragRunner runner) {
    Runner() = std::move(runner);
}

// Offers the selected cells' texts, joined by tabs, and lets the sink change the data and the
// allowed effects before the drag starts. It returns when the drag has ended and the sink has
// heard the result.
void CVSFlexGrid::OLEDrag() {
    auto data = std::make_unique<QMimeData>();
    QStringList lines;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        lines.append(index.data().toString());
    data->setText(lines.join(u'\t'));
    int32_t allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Sink()->OLEStartDragFG(data.get(), &allowed);
    // Leaves only the copy, move and link bits, whose values 1, 2 and 4 are also those of Qt's
    // drop actions; the casts below rely on that. With none left there is no drag and no
    // completion event.
    allowed &= DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    if (allowed == DROPEFFECT_NONE)
        return;
    Sink()->OLESetCustomDataObjectFG(data.get());
    int16_t format = kUnicodeText;
    Sink()->OLESetDataFG(data.get(), &format);
    QDrag drag(this);
    // The drag takes ownership of the data here, so the sink gets its pointer before this line.
    drag.setMimeData(data.release());
    connect(&drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
        int32_t effect = int32_t(action);
        int32_t defaultCursors = 1;
        Sink()->OLEGiveFeedbackFG(&effect, &defaultCursors);
    });
    const Qt::DropActions actions(allowed);
    const Qt::DropAction done = Runner() ? Runner()(drag, actions) : drag.exec(actions);
    // A drag without a drop gives 0, no effect. The mask also cuts Qt's special move action down
    // to a plain one: 0x8002 & 3 is 2.
    int32_t effect = int32_t(done) & allowed;
    Sink()->OLECompleteDragFG(&effect);
}

// A twip is 1/1440 inch, so 96 DPI gives 15 and 120 DPI gives 12. The lower bound of 1 prevents a
// division by zero.
int CVSFlexGrid::TwipsPerPixelX() const {
    return 1440 / std::max(logicalDpiX(), 1);
}

int CVSFlexGrid::TwipsPerPixelY() const {
    return 1440 / std::max(logicalDpiY(), 1);
}

// Finds the cell under the mouse, with -1 for none. Above the viewport lies the fixed row, 0 if
// there is one; inside it, view row 4 under one fixed row becomes 5, and the space below the last
// row gives -1.
void CVSFlexGrid::UpdateMousePosition(QPoint inViewport) {
    const QPoint inGrid = m_view->ToGrid(inViewport);
    const bool inHeader = inGrid.y() < m_view->viewport()->geometry().top();
    const bool inSide = inGrid.x() < m_view->viewport()->geometry().left();
    const int row = m_view->rowAt(inViewport.y());
    const int col = m_view->columnAt(inViewport.x());
    m_mouseRow = inHeader ? (FixedRows() ? 0 : -1) : (row < 0 ? -1 : row + FixedRows());
    m_mouseCol = inSide ? (FixedCols() ? 0 : -1) : (col < 0 ? -1 : col + FixedCols());
}

void CVSFlexGrid::OnCurrentChanged(int row, int col) {
    const int32_t oldRow = m_row;
    const int32_t oldCol = m_col;
    // Raised while m_row and m_col still name the cell being left; the other events follow with
    // the new cell in place.
    Sink()->LeaveCellFG();
    m_row = row;
    m_col = col;
    Sink()->AfterRowColChangeFG(oldRow, oldCol, row, col);
    Sink()->RowColChangeFG();
    Sink()->EnterCellFG();
}

void CVSFlexGrid::OnSelectionChanged() {
    const int32_t oldRowSel = m_rowSel;
    const int32_t oldColSel = m_colSel;
    // Measured from the current cell, and stored before the events so that handlers read the new
    // selection.
    const QPoint corner = SelectionCorner(m_selection->selection());
    m_rowSel = corner.y();
    m_colSel = corner.x();
    Sink()->AfterSelChangeFG(oldRowSel, oldColSel, m_rowSel, m_colSel);
    Sink()->SelChangeFG();
}

void CVSFlexGrid::OnScrolled() {
    const QPoint bars(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
    // Nothing to report while a cancelled scroll is being undone, or when the bars stand where
    // they were last noted.
    if (m_reverting || bars == m_scrolled)
        return;
    // The view scrolls by whole rows and columns: a bar's value is the first one shown.
    const int32_t oldTop = m_scrolled.y() + FixedRows();
    const int32_t oldLeft = m_scrolled.x() + FixedCols();
    const int32_t newTop = bars.y() + FixedRows();
    const int32_t newLeft = bars.x() + FixedCols();
    int32_t cancel = 0;
    Sink()->BeforeScrollFG(oldTop, oldLeft, newTop, newLeft, &cancel);
    if (cancel) {
        // Each setValue below calls this method again. Without the flag, putting the bars back
        // would be offered to the sink as another scroll.
        m_reverting = true;
        m_view->horizontalScrollBar()->setValue(m_scrolled.x());
        m_view->verticalScrollBar()->setValue(m_scrolled.y());
        m_reverting = false;
        return;
    }
    // Noted before the event, so a handler that scrolls further starts from the new position.
    m_scrolled = bars;
    Sink()->AfterScrollFG(oldTop, oldLeft, newTop, newLeft);
}

// The section already has its new size when the sink is asked, so cancelling means putting the old
// size back.
void CVSFlexGrid::OnUserResize(int row, int col, int oldSize) {
    if (m_settingWidths)
        return;
    const int32_t gridRow = row < 0 ? -1 : row + FixedRows();
    const int32_t gridCol = col < 0 ? -1 : col + FixedCols();
    int32_t cancel = 0;
    Sink()->BeforeUserResizeFG(gridRow, gridCol, &cancel);
    if (!cancel) {
        Sink()->AfterUserResizeFG(gridRow, gridCol);
        return;
    }
    // Restoring the size signals a resize too, which must not be reported again.
    m_settingWidths = true;
    QHeaderView* header = row < 0 ? m_view->horizontalHeader() : m_view->verticalHeader();
    header->resizeSection(row < 0 ? col : row, oldSize);
    m_settingWidths = false;
}

// Asked before the current cell moves, so m_row and m_col are still the old one.
bool CVSFlexGrid::AllowCurrent(const QModelIndex& current) {
    const int32_t row = current.isValid() ? current.row() + FixedRows() : -1;
    const int32_t col = current.isValid() ? current.column() + FixedCols() : -1;
    int32_t cancel = 0;
    Sink()->BeforeRowColChangeFG(m_row, m_col, row, col, &cancel);
    return cancel == 0;
}

// Returns the column as x and the row as y; an empty selection gives the current cell itself. With
// the current cell at row 5, column 2 and a range of rows 2-5, columns 2-4, the column matches the
// left edge and gives 4, the row does not match the top and gives 2.
QPoint CVSFlexGrid::SelectionCorner(const QItemSelection& selection) const {
    if (selection.isEmpty())
        return {m_col, m_row};
    // The selection's far corner from the current cell.
    const QItemSelectionRange& range = selection.first();
    const int top = range.top() + FixedRows();
    const int left = range.left() + FixedCols();
    return {m_col == left ? range.right() + FixedCols() : left,
            m_row == top ? range.bottom() + FixedRows() : top};
}

// The sink gets the corner the selection would have, while m_rowSel and m_colSel still hold the
// old one.
bool CVSFlexGrid::AllowSelection(const QItemSelection& selection) {
    const QPoint corner = SelectionCorner(selection);
    int32_t cancel = 0;
    Sink()->BeforeSelChangeFG(m_rowSel, m_colSel, corner.y(), corner.x(), &cancel);
    return cancel == 0;
}

// Takes the view's numbers and adds the fixed counts; OnValidateEdit and OnAfterEdit pass theirs
// on as they come. StartEditFG is raised only if BeforeEditFG did not cancel, and either can stop
// the edit.
bool CVSFlexGrid::OnBeforeEdit(int row, int col) {
    const int32_t gridRow = row + FixedRows();
    const int32_t gridCol = col + FixedCols();
    // Reset before the events, so a value set during one of them is not lost.
    m_pendingSelStart = -1;
    int32_t cancel = 0;
    Sink()->BeforeEditFG(gridRow, gridCol, &cancel);
    if (cancel)
        return false;
    Sink()->StartEditFG(gridRow, gridCol, &cancel);
    return cancel == 0;
}

// A nonzero cancel from the sink returns false to the model, which asks through the callback given
// in the constructor.
bool CVSFlexGrid::OnValidateEdit(int row, int col) {
    int32_t cancel = 0;
    Sink()->ValidateEditFG(row, col, &cancel);
    return cancel == 0;
}

// The end of the edit is reported before the change of the cell.
void CVSFlexGrid::OnAfterEdit(int row, int col) {
    Sink()->AfterEditFG(row, col);
    Sink()->CellChangedFG(row, col);
}
