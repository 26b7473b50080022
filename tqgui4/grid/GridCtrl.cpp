/*
 * Makes a QTableWidget into a grid whose heading cells are ordinary cells at its top and left,
 * with a text format, colours and a read-only mark for each cell. That state lies in the items'
 * user roles, and StyleCell turns it, together with the fixed counts and fixed colours, into the
 * flags and brushes Qt works with. Code that changes any of these inputs must therefore call
 * StyleCell or RestyleAll afterwards. An edit passes from edit(), where the owner may refuse it,
 * to the delegate, which opens the editor and later asks KeepEditedText whether its text goes into
 * the model.
 */
#include "GridCtrl.h"

#include "TQDrawTextFormat.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The state of a cell, kept in its item. A role without a value means the default, so a cell
// nobody has touched needs nothing stored.
constexpr int DataRole = Qt::UserRole;
constexpr int FormatRole = Qt::UserRole + 1;
// A cell's own colours are kept apart from Qt's background and foreground roles, which StyleCell
// overwrites with the fixed colours. A cell that stops being fixed can so get its own colours
// back.
constexpr int BackRole = Qt::UserRole + 2;
constexpr int TextRole = Qt::UserRole + 3;
constexpr int ReadOnlyRole = Qt::UserRole + 4;
// The room between a cell's border and its text.
constexpr int Margin = 3;

// A COLORREF has red in its lowest byte, so 0x0000FF is red and becomes QColor(255, 0, 0). Passing
// the number straight to QColor would swap red and blue.
QColor ToColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

} // namespace

// Draws each cell's text by its DrawText format and hands the end of an edit to the grid.
class CGridCtrl::CCellDelegate : public QStyledItemDelegate {
public:
    // Owned by the grid as a member, not as a child.
    explicit CCellDelegate(CGridCtrl* grid) : m_grid(grid) {}

    // Works in layers: the style draws the cell without text, then comes the cell's own
    // background, then the text by the cell's format.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        const QString text = background.text;
        // The style draws the cell without its text, which follows the cell's format.
        background.text.clear();
        background.features &= ~QStyleOptionViewItem::HasDisplay;
        const QWidget* widget = background.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        painter->save();
        const QVariant back = index.data(Qt::BackgroundRole);
        // This fill covers what the style drew, so a selected cell is left out: its own colour
        // would hide the highlight.
        if (back.isValid() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, back.value<QBrush>());
        const QVariant fore = index.data(Qt::ForegroundRole);
        // The highlight's text colour goes before the cell's own, which might not be readable on
        // the highlight.
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                        : fore.isValid() ? fore.value<QBrush>().color()
                                         : option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QVariant format = index.data(FormatRole);
        // The fallback is the one GetItemFormat reports. The text keeps 3 pixels from each side,
        // so a cell of 100 x 22 leaves it 94 x 16.
        CTQDrawTextFormat(format.isValid() ? format.toUInt() : DefaultFormat)
            .Draw(*painter, option.rect.adjusted(Margin, Margin, -Margin, -Margin), text);
        painter->restore();
    }
    // Notes the cell being edited, which InPlaceEditor needs to find the editor again.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        m_grid->m_editing = index;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The note is cleared first, because Qt only schedules the editor's deletion: from here on
    // InPlaceEditor returns null although the widget may still exist.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        m_grid->m_editing = QModelIndex();
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const auto* edit = qobject_cast<QLineEdit*>(editor);
        const QString text = edit ? edit->text() : QString();
        // The base class writes the text to the model only if this agrees. An editor that is not a
        // line edit has no text to show the owner, who then gets null.
        if (m_grid->KeepEditedText(index.row(), index.column(), edit ? &text : nullptr))
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    CGridCtrl* m_grid;
};

CGridCtrl::CGridCtrl(QWidget* parent)
    : QTableWidget(parent), m_fixedBack(GetSysColor(COLOR_BTNFACE)), m_fixedText(GetSysColor(COLOR_BTNTEXT)) {
    // The heading cells are rows and columns of the grid itself, as the cells' numbers say.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt raises a row's height to the header's minimum, so a minimum of 1 lets SetRowHeight make
    // rows lower than the style would allow.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    // setItemDelegate does not take ownership, so the member has to keep the delegate alive.
    m_delegate = std::make_unique<CCellDelegate>(this);
    setItemDelegate(m_delegate.get());
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(true);
}

// Defined here because the unique_ptr's deleter needs the complete CCellDelegate.
CGridCtrl::~CGridCtrl() = default;

int CGridCtrl::DefaultRowHeight() const {
    return fontMetrics().height() + 2 * Margin;
}

// A negative count is refused and changes nothing. When the count shrinks, old is not below rows
// and the loop does not run.
bool CGridCtrl::SetRowCount(int rows) {
    if (rows < 0)
        return false;
    const int old = rowCount();
    setRowCount(rows);
    // The rows kept keep their style; only the new ones take theirs, unannounced: the view
    // learnt of the rows themselves, and nothing has seen their cells yet.
    const QSignalBlocker quiet(model());
    for (int row = old; row < rows; ++row) {
        setRowHeight(row, DefaultRowHeight());
        for (int column = 0; column < columnCount(); ++column)
            StyleCell(row, column);
    }
    return true;
}

// New columns cross every row, so the whole grid is styled again.
bool CGridCtrl::SetColumnCount(int columns) {
    if (columns < 0)
        return false;
    setColumnCount(columns);
    RestyleAll();
    return true;
}

// Makes the rows if the grid has fewer, so all the fixed rows exist. The new count must be stored
// before RestyleAll, which reads it through IsCellFixed; cells that are no longer fixed become
// selectable again there, and editable unless they are read-only.
bool CGridCtrl::SetFixedRowCount(int rows) {
    if (rows < 0)
        return false;
    if (rowCount() < rows)
        SetRowCount(rows);
    m_nFixedRows = rows;
    RestyleAll();
    return true;
}

// The same for columns: asking for 3 fixed columns in a grid of 1 first widens it to 3.
bool CGridCtrl::SetFixedColumnCount(int columns) {
    if (columns < 0)
        return false;
    if (columnCount() < columns)
        SetColumnCount(columns);
    m_nFixedColumns = columns;
    RestyleAll();
    return true;
}

// Appends a row with the heading in column 0 and returns its number. In a grid without columns
// there is no cell for the heading, but the row is still added.
int CGridCtrl::InsertRow(const QString& heading) {
    const int row = rowCount();
    insertRow(row);
    setRowHeight(row, DefaultRowHeight());
    for (int column = 0; column < columnCount(); ++column)
        StyleCell(row, column);
    SetItemText(row, 0, heading);
    return row;
}

// A height of 0 is accepted; a negative one or an unknown row is refused.
bool CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount() || height < 0)
        return false;
    setRowHeight(row, height);
    return true;
}

// Returns -1 for a row that does not exist, which no real height can be.
int CGridCtrl::GetRowHeight(int row) const {
    return row >= 0 && row < rowCount() ? rowHeight(row) : -1;
}

bool CGridCtrl::IsValid(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

// Does not check the range: a row of -1 counts as fixed even with no fixed rows. EditCell
// therefore tests IsValid first.
bool CGridCtrl::IsCellFixed(int row, int column) const {
    return row < m_nFixedRows || column < m_nFixedColumns;
}

// Returns the cell's item. Qt has none for a cell that was never set, so make decides between
// creating it and returning null; outside the grid the answer is null either way.
QTableWidgetItem* CGridCtrl::Cell(int row, int column, bool make) {
    if (!IsValid(row, column))
        return nullptr;
    if (QTableWidgetItem* cell = item(row, column); cell || !make)
        return cell;
    auto cell = std::make_unique<QTableWidgetItem>();
    QTableWidgetItem* made = cell.get();
    // The table takes ownership here. The item must be in place before StyleCell, which calls Cell
    // again: that call finds the item, and so the two do not call each other without end.
    setItem(row, column, cell.release());
    StyleCell(row, column);
    return made;
}

// Fixed cells take the fixed colours and cannot be edited; the others can unless they are
// read-only. A cell's own colours go before both.
void CGridCtrl::StyleCell(int row, int column) {
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return;
    const COLORREF back = GetCellColour(row, column, BackRole);
    const COLORREF text = GetCellColour(row, column, TextRole);
    if (IsCellFixed(row, column)) {
        // Enabled alone means that a fixed cell is not greyed but can be neither selected nor
        // edited.
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setBackground(ToColor(back != DefaultColour ? back : m_fixedBack));
        cell->setForeground(ToColor(text != DefaultColour ? text : m_fixedText));
        return;
    }
    const bool readOnly = cell->data(ReadOnlyRole).toBool();
    cell->setFlags(readOnly ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // An empty QVariant removes the brush, including a fixed colour left from when the cell was
    // fixed.
    cell->setData(Qt::BackgroundRole, back != DefaultColour ? QVariant(QBrush(ToColor(back))) : QVariant());
    cell->setData(Qt::ForegroundRole, text != DefaultColour ? QVariant(QBrush(ToColor(text))) : QVariant());
}

// Also creates the items of cells that had none, since StyleCell asks Cell to make them.
void CGridCtrl::RestyleAll() {
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            StyleCell(row, column);
}

bool CGridCtrl::SetItemText(int row, int column, const QString& text) {
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    cell->setText(text);
    return true;
}

// Reading never creates an item: a cell without one, or outside the grid, gives an empty string.
QString CGridCtrl::GetItemText(int row, int column) const {
    const QTableWidgetItem* cell = IsValid(row, column) ? item(row, column) : nullptr;
    return cell ? cell->text() : QString();
}

bool CGridCtrl::SetItemData(int row, int column, intptr_t data) {
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    // Stored as 64 bits, so a pointer-sized value fits whatever the platform's width.
    cell->setData(DataRole, QVariant::fromValue<qint64>(data));
    return true;
}

// A result of 0 may mean a stored 0, no data or no such cell.
intptr_t CGridCtrl::GetItemData(int row, int column) const {
    const QTableWidgetItem* cell = IsValid(row, column) ? item(row, column) : nullptr;
    return cell ? intptr_t(cell->data(DataRole).toLongLong()) : 0;
}

bool CGridCtrl::SetItemFormat(int row, int column, uint32_t format) {
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    // Needs no StyleCell, as the delegate reads the format when it paints.
    cell->setData(FormatRole, format);
    return true;
}

uint32_t CGridCtrl::GetItemFormat(int row, int column) const {
    const QTableWidgetItem* cell = IsValid(row, column) ? item(row, column) : nullptr;
    const QVariant format = cell ? cell->data(FormatRole) : QVariant();
    return format.isValid() ? format.toUInt() : DefaultFormat;
}

// The role is BackRole or TextRole. DefaultColour takes the stored colour away, after which
// StyleCell falls back to the fixed colour or to none.
bool CGridCtrl::SetCellColour(int row, int column, int role, COLORREF colour) {
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    cell->setData(role, colour == DefaultColour ? QVariant() : QVariant(uint32_t(colour)));
    StyleCell(row, column);
    return true;
}

// Gives the cell's own colour only: a fixed cell without one answers DefaultColour, not the fixed
// colour it is drawn in.
COLORREF CGridCtrl::GetCellColour(int row, int column, int role) const {
    const QTableWidgetItem* cell = IsValid(row, column) ? item(row, column) : nullptr;
    const QVariant colour = cell ? cell->data(role) : QVariant();
    return colour.isValid() ? COLORREF(colour.toUInt()) : DefaultColour;
}

bool CGridCtrl::SetItemBkColour(int row, int column, COLORREF colour) {
    return SetCellColour(row, column, BackRole, colour);
}

bool CGridCtrl::SetItemFgColour(int row, int column, COLORREF colour) {
    return SetCellColour(row, column, TextRole, colour);
}

COLORREF CGridCtrl::GetItemBkColour(int row, int column) const {
    return GetCellColour(row, column, BackRole);
}

COLORREF CGridCtrl::GetItemFgColour(int row, int column) const {
    return GetCellColour(row, column, TextRole);
}

// On a fixed cell the mark is stored but has no effect until the cell stops being fixed.
bool CGridCtrl::SetItemReadOnly(int row, int column, bool readOnly) {
    QTableWidgetItem* cell = Cell(row, column, true);
    if (!cell)
        return false;
    cell->setData(ReadOnlyRole, readOnly ? QVariant(true) : QVariant());
    StyleCell(row, column);
    return true;
}

bool CGridCtrl::IsItemReadOnly(int row, int column) const {
    const QTableWidgetItem* cell = IsValid(row, column) ? item(row, column) : nullptr;
    return cell && cell->data(ReadOnlyRole).toBool();
}

// List mode selects whole rows instead of single cells; several can be selected in both modes.
void CGridCtrl::SetListMode(bool on) {
    m_bListMode = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CGridCtrl::SetHeaderSort(bool on) {
    setSortingEnabled(on);
}

void CGridCtrl::EnableDragAndDrop(bool on) {
    setDragEnabled(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

// Returns the smallest rectangle round all selected blocks, which may hold unselected cells:
// blocks at rows 2-3, column 1 and at row 6, column 4 give rows 2-6, columns 1-4. With no
// selection the range stays as constructed.
CGridCtrl::SCellRange CGridCtrl::GetSelectedCellRange() const {
    SCellRange range;
    for (const QTableWidgetSelectionRange& selected : selectedRanges()) {
        // The first block sets the minimums outright, so the empty range's own values do not enter
        // the comparison.
        const bool first = !range.IsValid();
        range.minRow = first ? selected.topRow() : std::min(range.minRow, selected.topRow());
        range.minColumn = first ? selected.leftColumn() : std::min(range.minColumn, selected.leftColumn());
        range.maxRow = std::max(range.maxRow, selected.bottomRow());
        range.maxColumn = std::max(range.maxColumn, selected.rightColumn());
    }
    return range;
}

// The fixed colours are copied into each fixed cell's brushes, so a change reaches the cells only
// by restyling them.
void CGridCtrl::SetFixedBkColor(COLORREF colour) {
    m_fixedBack = colour;
    RestyleAll();
}

void CGridCtrl::SetFixedTextColor(COLORREF colour) {
    m_fixedText = colour;
    RestyleAll();
}

// Takes the widest line of any cell, measuring texts with line breaks line by line. The delegate's
// margins and 2 pixels come on top: a widest line of 50 gives 58, and an empty column gets 8.
bool CGridCtrl::AutoSizeColumn(int column) {
    if (column < 0 || column >= columnCount())
        return false;
    int width = 0;
    for (int row = 0; row < rowCount(); ++row)
        for (const QString& line : GetItemText(row, column).split(u'\n'))
            width = std::max(width, fontMetrics().horizontalAdvance(line));
    setColumnWidth(column, width + 2 * Margin + 2);
    return true;
}

// Shares the unused width of the viewport among the columns and never narrows one. Without
// expandFixed the fixed columns keep their widths.
void CGridCtrl::ExpandColumnsToFit(bool expandFixed) {
    const int first = expandFixed ? 0 : std::min(m_nFixedColumns, columnCount());
    const int widened = columnCount() - first;
    if (widened <= 0)
        return;
    int used = 0;
    for (int column = 0; column < columnCount(); ++column)
        used += columnWidth(column);
    const int spare = viewport()->width() - used;
    if (spare <= 0)
        return;
    // The remainder goes to the first columns, one pixel each: 11 spare pixels over 3 columns
    // widen them by 4, 4 and 3.
    for (int column = first; column < columnCount(); ++column)
        setColumnWidth(column, columnWidth(column) + spare / widened + (column - first < spare % widened ? 1 : 0));
}

// Calls are not counted: after several calls with false, a single true turns drawing on again.
void CGridCtrl::SetRedraw(bool redraw) {
    if (redraw == m_bRedraw)
        return;
    m_bRedraw = redraw;
    // The signals must be released before dataChanged below, or the view would not hear it.
    model()->blockSignals(!redraw);
    setUpdatesEnabled(redraw);
    // The view missed the changes made meanwhile, so all cells are announced at once. An empty
    // grid has no corner cells to name.
    if (redraw && rowCount() > 0 && columnCount() > 0)
        emit model()->dataChanged(model()->index(0, 0), model()->index(rowCount() - 1, columnCount() - 1));
}

// Replaces the widths of the columns that are not fixed by equal ones, where ExpandColumnsToFit
// only adds to them.
void CGridCtrl::SpreadNonFixedColumns() {
    const int first = std::min(m_nFixedColumns, columnCount());
    const int spread = columnCount() - first;
    if (spread <= 0)
        return;
    int fixed = 0;
    for (int column = 0; column < first; ++column)
        fixed += columnWidth(column);
    // At least one pixel for each column, however narrow the viewport. With a viewport of 400,
    // fixed columns of 50 and 3 others, 350 pixels are split into 117, 117 and 116.
    const int width = std::max(viewport()->width() - fixed, spread);
    for (int column = first; column < columnCount(); ++column)
        setColumnWidth(column, width / spread + (column - first < width % spread ? 1 : 0));
}

// The owner hears of every attempt to edit a cell that is not fixed, and may cancel it
// before the grid's own rules (the read-only state) decide.
bool CGridCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Tells whether this call would really open an editor. Qt also calls edit() for clicks and
    // keys that are not enabled as triggers, and the owner must not hear of those; AllEditTriggers
    // is what a direct call such as editItem passes.
    const bool opening = trigger == QAbstractItemView::AllEditTriggers ||
                         (trigger != QAbstractItemView::NoEditTriggers && (editTriggers() & trigger) &&
                          state() != QAbstractItemView::EditingState);
    if (!opening || !index.isValid() || IsCellFixed(index.row(), index.column()))
        return QTableWidget::edit(index, trigger, event);
    // A negative answer from the owner cancels the edit.
    if (m_beginEdit && m_beginEdit(index.row(), index.column()) < 0)
        return false;
    // Asked after the owner, so a read-only mark that the callback sets or clears already counts.
    if (IsItemReadOnly(index.row(), index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

bool CGridCtrl::EditCell(int row, int column) {
    if (!IsValid(row, column) || IsCellFixed(row, column))
        return false;
    // editItem needs an item, so an empty cell gets one first.
    QTableWidgetItem* cell = Cell(row, column, true);
    setCurrentItem(cell);
    editItem(cell);
    // False if no line edit opened, for instance because the owner cancelled or the cell is
    // read-only.
    return InPlaceEditor() != nullptr;
}

// Null when nothing is being edited or the editor is not a line edit.
QLineEdit* CGridCtrl::InPlaceEditor() const {
    return m_editing.isValid() ? qobject_cast<QLineEdit*>(indexWidget(m_editing)) : nullptr;
}

void CGridCtrl::EndEditing() {
    if (QLineEdit* editor = InPlaceEditor()) {
        // Commits before closing, since closing alone would drop the text. The commit runs through
        // the delegate's setModelData, so the owner can still reject it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// If the owner has set a callback, its answer alone decides. Otherwise a text is kept in any cell
// that is not fixed.
bool CGridCtrl::KeepEditedText(int row, int column, const QString* text) const {
    if (m_endEdit)
        return m_endEdit(row, column, text) == KeepEdit;
    return text && !IsCellFixed(row, column);
}
