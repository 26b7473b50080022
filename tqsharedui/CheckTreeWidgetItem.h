#pragma once

#include "CheckTreeItem.h"

#include <QTreeWidgetItem>
#include <cstdint>
#include <vector>

// An item of a check tree. Its key and check state live in its tree's list of records, in
// the item's slot, so a batch of ticks is a pass over plain memory without a word to the
// model; the view and the delegate read the state image and the bold of a checked item
// through data(), as stored values.
class CCheckTreeWidgetItem : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;
    // The item's number, its image and its state image (0: none).
    static constexpr int NumberRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    static constexpr int StateImageRole = Qt::UserRole + 2;

    // records must outlive the item.
    CCheckTreeWidgetItem(const QString& text, int32_t number, const std::vector<SCheckTreeItem>& records,
                         size_t slot);

    // The item of a check tree, or null for any other item.
    static CCheckTreeWidgetItem* Of(QTreeWidgetItem* item);
    static const CCheckTreeWidgetItem* Of(const QTreeWidgetItem* item);

    size_t Slot() const { return m_slot; }
    QVariant data(int column, int role) const override;
    // Tells the view that the item shows something new.
    void Changed() { emitDataChanged(); }

private:
    const std::vector<SCheckTreeItem>& m_records;
    size_t m_slot;
    int32_t m_number;
};
