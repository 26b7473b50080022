#include "propui/PropDBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

QWidget* CPropDBGrid::CDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor && created)
        created(editor, index.row() + 1, index.column() + 1);
    return editor;
}

CPropDBGrid::CPropDBGrid(QWidget* parent) : QTableView(parent), m_model(this), m_delegate(this) {
    setModel(&m_model);
    setItemDelegate(&m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headers are the fixed row and column: clicking them chooses nothing.
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(MinColumnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setWordWrap(false);
}

CPropDBGrid::~CPropDBGrid() {
    // The view lets go of the model and the delegate before they go.
    setModel(nullptr);
    setItemDelegate(nullptr);
}

void CPropDBGrid::SetEditable(bool editable) {
    m_model.SetEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
}

void CPropDBGrid::SetWordWrap(bool wrap) {
    setWordWrap(wrap);
    setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
}

void CPropDBGrid::SetRowCount(int rows) {
    m_model.SetGridSize(rows, m_model.GridColumns());
}

void CPropDBGrid::SetColumnCount(int columns) {
    m_model.SetGridSize(m_model.GridRows(), columns);
}

void CPropDBGrid::SetColumnWidth(int column, int width) {
    width = std::clamp(width, MinColumnWidth, MaxColumnWidth);
    if (column == 0)
        verticalHeader()->setFixedWidth(width);
    else if (column > 0 && column < GetColumnCount())
        setColumnWidth(column - 1, width);
}

int CPropDBGrid::GetColumnWidth(int column) const {
    if (column == 0)
        return verticalHeader()->width();
    return column > 0 && column < GetColumnCount() ? columnWidth(column - 1) : 0;
}

void CPropDBGrid::AutoSizeColumns() {
    resizeColumnsToContents();
    const QFontMetrics metrics(verticalHeader()->font());
    int widest = 0;
    for (int row = 1; row < GetRowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(GetCellText(row, 0)));
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    SetColumnWidth(0, widest + margins);
}

QRect CPropDBGrid::CellRect(int row, int column) const {
    return visualRect(m_model.index(row - 1, column - 1));
}

void CPropDBGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid())
        Choose(index);
}

// A key that moves to another row chooses it; the row the view makes current when it is
// first shown is no choice of the user.
void CPropDBGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && (!before.isValid() || after.row() != before.row()))
        Choose(after);
}

// Only a trigger the grid is set to answer opens an edit; the owner is asked then.
bool CPropDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opens = index.isValid() && state() != QAbstractItemView::EditingState &&
                       (editTriggers() & trigger) && (m_model.flags(index) & Qt::ItemIsEditable);
    if (opens && m_editBegin && !m_editBegin(index.row() + 1, index.column() + 1))
        return false;
    return QTableView::edit(index, trigger, event);
}

void CPropDBGrid::Choose(const QModelIndex& index) {
    if (m_rowChosen && state() != QAbstractItemView::EditingState)
        m_rowChosen(index.row() + 1);
}
