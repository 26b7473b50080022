/*
 * A tree item that computes its state image and font from a record, found by slot, whenever the
 * view asks, instead of storing them in the item.
 */
#include "CheckTreeWidgetItem.h"

#include <QFont>
#include <QTreeWidget>

CCheckTreeWidgetItem::CCheckTreeWidgetItem(const QString& text, int32_t number,
                                           const std::vector<SCheckTreeItem>& records, size_t slot)
    : QTreeWidgetItem(QStringList{text}, ItemType), m_records(records), m_slot(slot), m_number(number) {}

CCheckTreeWidgetItem* CCheckTreeWidgetItem::Of(QTreeWidgetItem* item) {
    // The type check is what makes the static_cast valid; null and items of other types give null.
    return item && item->type() == ItemType ? static_cast<CCheckTreeWidgetItem*>(item) : nullptr;
}

const CCheckTreeWidgetItem* CCheckTreeWidgetItem::Of(const QTreeWidgetItem* item) {
    return item && item->type() == ItemType ? static_cast<const CCheckTreeWidgetItem*>(item) : nullptr;
}

QVariant CCheckTreeWidgetItem::data(int column, int role) const {
    // Answered before the slot is checked, so an item without a record still has its number.
    if (column == 0 && role == NumberRole)
        return m_number;
    if (column != 0 || m_slot >= m_records.size())
        return QTreeWidgetItem::data(column, role);
    const SCheckTreeItem& record = m_records[m_slot];
    switch (role) {
    case StateImageRole:
        // Shifted by one because image 0 of the check states is blank: state 0 gives 1, the empty
        // box.
        return record.showsState ? QVariant(record.state + 1) : QVariant();
    case Qt::FontRole: {
        const QTreeWidget* const tree = treeWidget();
        // An invalid variant leaves the view to use its own font.
        if (!record.bold || !tree)
            return {};
        QFont bold = tree->font();
        bold.setBold(true);
        return bold;
    }
    default:
        return QTreeWidgetItem::data(column, role);
    }
}
