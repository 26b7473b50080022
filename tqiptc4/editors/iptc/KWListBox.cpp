/*
 * Keeps one dataset's texts as single-selection rows and reports deletions to the page. An index
 * watching the model answers whether a text is present, while places in letter order come from
 * CKeyListBox. Delete goes through Selected, RemoveRow and then the notify handler.
 */
#include "KWListBox.h"

#include "KeyListBox.h"

#include <QKeyEvent>
#include <algorithm>
#include <memory>

namespace tqeditors {

CKWListBox::CKWListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_index.Watch(model());
}

int CKWListBox::FindExact(const QString& text) const {
    if (!Contains(text))
        return -1;
    const QList<QListWidgetItem*> found = findItems(text, Qt::MatchFixedString);
    return found.isEmpty() ? -1 : row(found.front());
}

int CKWListBox::Selected() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void CKWListBox::Select(int row) {
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// A binary search over the rows, as the list's own sorted insertion does.
int CKWListBox::AddText(const QString& text) {
    const int row = CKeyListBox::SortedRow(*this, text);
    insertItem(row, text);
    return row;
}

void CKWListBox::InsertAt(int row, const QString& text) {
    insertItem(row, text);
}

void CKWListBox::SortAll() {
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts.append(item(i)->text());
    std::stable_sort(texts.begin(), texts.end(), CKeyListBox::Before);
    // clear() destroys the old items, so pointers to them are dead afterwards and only the texts
    // carry over.
    clear();
    addItems(texts);
}

QString CKWListBox::RemoveRow(int row) {
    const std::unique_ptr<QListWidgetItem> item(takeItem(row));
    // takeItem has already lowered the count: removing row 2 of 3 selects row 1, and removing a
    // sole row passes -1, which clears the selection.
    Select(row < count() ? row : count() - 1);
    return item ? item->text() : QString();
}

void CKWListBox::keyPressEvent(QKeyEvent* event) {
    QListWidget::keyPressEvent(event);
    if (event->key() != Qt::Key_Delete)
        return;
    const int row = Selected();
    if (row < 0)
        return;
    // The row is removed while the notification is built, so the handler sees the list without it.
    const SKeywordNotify notify{m_nDataset, SKeywordNotify::ActionDone, RemoveRow(row)};
    if (m_notify)
        m_notify(WM_KEYWORD_REMOVED, notify);
}

} // namespace tqeditors
