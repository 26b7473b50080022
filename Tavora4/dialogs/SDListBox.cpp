/*
 * Keeps the sort fields twice, in m_items and as widget entries, with the same row for the same
 * field; each entry's user role holds that row. Inserting, taking and swapping change both sides,
 * while Rebuild makes the entries anew from m_items. A left press on an arrow flips the field's
 * direction, and a left double click elsewhere on an entry is reported through a callback.
 */
#include "dialogs/SDListBox.h"

#include "res/Tavora4Bitmaps.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

namespace {

constexpr int Inset = 4;

// The place of a type in sorted lists: the first three fixed fields, the numeric file
// name, the other fixed fields and tags by type, image properties last.
int Rank(int32_t type) {
    if (type >= 0 && type <= 2)
        return type;
    if (type == 15)
        return 3;
    if (type == 9)
        return 100;
    // Type 3 gives 7 and type 20 gives 24, behind the ranks 0 to 3 given above.
    return 4 + type;
}

const QSize& ArrowSize() {
    // The bitmap is loaded at the first call only; later hit tests reuse its size.
    static const QSize size = LoadTavora4Bitmap(213).size();
    return size;
}

} // namespace

CSDListBox::CSDListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(&m_delegate);
}

// The view lets go of the delegate before the member goes.
CSDListBox::~CSDListBox() {
    setItemDelegate(nullptr);
}

// Only stores the choice: the order changes at the next Rebuild, and the arrows flag decides
// whether ArrowHit finds anything.
void CSDListBox::SetOptions(bool sorted, bool arrows) {
    m_bSorted = sorted;
    m_bArrows = arrows;
}

// Two lines of the application font plus 8 pixels: height 16 and leading 0 give 40.
int CSDListBox::TileHeight() {
    const QFontMetrics metrics(QApplication::font());
    return 2 * (metrics.height() + metrics.leading()) + 8;
}

bool CSDListBox::Less(const SSortFieldItem& a, const SSortFieldItem& b) {
    const int rankA = Rank(a.type);
    const int rankB = Rank(b.type);
    if (rankA != rankB)
        return rankA < rankB;
    // QString compares by character code here, so "Z" comes before "a".
    return a.text < b.text;
}

// The inherited clear alone would leave m_items filled and the two sides out of step.
void CSDListBox::Clear() {
    m_items.clear();
    clear();
}

QListWidgetItem* CSDListBox::MakeEntry(int index) const {
    auto entry = std::make_unique<QListWidgetItem>(m_items[size_t(index)].text);
    entry->setData(Qt::UserRole, index);
    // The list widget takes ownership when the entry is added or inserted.
    return entry.release();
}

void CSDListBox::Rebuild() {
    // The former state is put back at the end, so a caller that has switched updates off keeps
    // them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    if (m_bSorted)
        std::stable_sort(m_items.begin(), m_items.end(), &CSDListBox::Less);
    clear();
    for (int index = 0; index < int(m_items.size()); ++index)
        addItem(MakeEntry(index));
    setUpdatesEnabled(updates);
}

void CSDListBox::Renumber(int from) {
    for (int row = from; row < count(); ++row)
        item(row)->setData(Qt::UserRole, row);
}

// A row outside the list is clamped: -1 inserts at the front, a too large one appends. The row
// really used is returned.
int CSDListBox::InsertItem(int row, const SSortFieldItem& added) {
    row = std::clamp(row, 0, int(m_items.size()));
    // The field goes in first, because MakeEntry reads its text from m_items.
    m_items.insert(m_items.begin() + row, added);
    insertItem(row, MakeEntry(row));
    Renumber(row + 1);
    return row;
}

// Needs m_items already in the order of Less; a field equal to others lands behind them.
int CSDListBox::InsertSorted(const SSortFieldItem& added) {
    const auto place = std::upper_bound(m_items.begin(), m_items.end(), added, &CSDListBox::Less);
    return InsertItem(int(place - m_items.begin()), added);
}

// The row must exist. takeItem hands the entry over to the caller, so it is deleted here, and the
// rows behind it move up by one.
SSortFieldItem CSDListBox::TakeItem(int row) {
    SSortFieldItem taken = m_items[size_t(row)];
    m_items.erase(m_items.begin() + row);
    const std::unique_ptr<QListWidgetItem> gone(takeItem(row));
    Renumber(row);
    return taken;
}

// Only the texts are exchanged: the user roles still match their rows, and the selection stays on
// its row instead of following the field.
void CSDListBox::SwapItems(int first, int second) {
    std::swap(m_items[size_t(first)], m_items[size_t(second)]);
    item(first)->setText(m_items[size_t(first)].text);
    item(second)->setText(m_items[size_t(second)].text);
}

int CSDListBox::FindText(const QString& text) const {
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const SSortFieldItem& entry) { return entry.text == text; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

int CSDListBox::SelectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void CSDListBox::SelectRow(int row) {
    if (row < 0 || row >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

QRect CSDListBox::ArrowRect(int row) const {
    const QRect inner = visualItemRect(item(row)).adjusted(Inset, Inset, -Inset, -Inset);
    const QSize& size = ArrowSize();
    // QRect's right is the last column inside, hence the 1: right 95 and width 16 give columns 80
    // to 95.
    return QRect(QPoint(inner.right() - size.width() + 1, inner.top()), size);
}

int CSDListBox::ArrowHit(const QPoint& point) const {
    if (!m_bArrows)
        return -1;
    const QListWidgetItem* entry = itemAt(point);
    if (!entry)
        return -1;
    const int hit = row(entry);
    return ArrowRect(hit).contains(point) ? hit : -1;
}

void CSDListBox::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the selection is up to date when the callback runs.
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const int hit = ArrowHit(event->position().toPoint()); hit >= 0) {
        SSortFieldItem& toggled = m_items[size_t(hit)];
        toggled.direction = toggled.direction == 0 ? 1 : 0;
        // The direction is not part of the widget entry, so the view would not repaint the row by
        // itself.
        viewport()->update(visualItemRect(item(hit)));
        if (m_onDirectionToggled)
            m_onDirectionToggled(hit);
    }
}

// The press before a double click has toggled an arrow already; on an arrow the double
// click is that toggle, never the removal a double click elsewhere means.
void CSDListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    if (ArrowHit(point) >= 0)
        return;
    if (const QListWidgetItem* entry = itemAt(point); entry && m_onDoubleClick)
        m_onDoubleClick(row(entry));
}
