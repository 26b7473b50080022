#pragma once

#include "FoldedTextIndex.h"
#include "KeywordNotify.h"

#include <QListWidget>
#include <QString>
#include <cstdint>

namespace tqeditors {

// A sorted list of the keywords or categories of a file. Delete removes the selected item,
// selects the one now at its place (or the new last) and tells the page which text went.
// Added texts go to their place in letter order whatever the case; inserted ones go where
// they are put, so that synonyms can follow their keyword.
class CKWListBox : public QListWidget {
public:
    explicit CKWListBox(QWidget* parent = nullptr);

    void SetDataset(int dataset) { m_nDataset = dataset; }
    int Dataset() const { return m_nDataset; }
    void SetNotifyHandler(KeywordNotifyHandler handler) { m_notify = std::move(handler); }

    // The list's exact search: the whole text, without regard to case.
    bool Contains(const QString& text) const { return m_index.Contains(text); }
    // The row of the first item with the text by the exact search; -1 when none.
    int FindExact(const QString& text) const;
    // The selected row; -1 when none.
    int Selected() const;
    void Select(int row);
    // Puts the text at its place in letter order; its row.
    int AddText(const QString& text);
    void InsertAt(int row, const QString& text);
    // Brings all items into letter order, as after adding them one by one.
    void SortAll();
    // Removes the row and selects the one now at its place, or the new last.
    QString RemoveRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_nDataset = 0;
    KeywordNotifyHandler m_notify;
    CFoldedTextIndex m_index;
};

} // namespace tqeditors
