#pragma once

#include "dbwindow/GroupTree.h"

#include <QTreeWidgetItem>
#include <cstdint>

// An item of the category tree: its category's OID and picture index as data, and what the
// item shows asked of the tree when it is painted, kept until the tree's views go stale.
// The OID and picture are members, answered without a search of the item's data: every
// change notification and sort reads them.
class CGroupTreeItem : public QTreeWidgetItem {
public:
    explicit CGroupTreeItem(uint32_t oid);

    uint32_t Oid() const { return m_nOid; }
    // The picture's index in the strip, -1 before one is set.
    int Image() const { return m_nImage; }
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

private:
    CGroupTree* Tree() const;
    const CGroupTree::SItemView& View() const;

    uint32_t m_nOid;
    int m_nImage = -1;
    mutable CGroupTree::SItemView m_view;
    mutable uint64_t m_nGeneration = 0;
};
