#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CTQWinEngine;
class QTreeWidget;
class QTreeWidgetItem;

// Orders the direct children of parent (null: the top items of tree), whose data
// (Qt::UserRole) are category ids, by the categories' sort positions, ties by name
// without regard to case. Equal categories keep their order.
void SortTreeChildren(CTQWinEngine* engine, QTreeWidget* tree, QTreeWidgetItem* parent);

// A category's sort position and name, as its reader has them at hand.
struct SCategorySortKey {
    int32_t position = 0;
    QString name;
};
// The same order for children whose keys the caller read already, one for each child in
// the children's present order; nothing changes when their number differs.
void SortTreeChildren(QTreeWidgetItem* parent, const std::vector<SCategorySortKey>& keys);

// Whether the item of a category with this sort position and name sorts after its previous
// sibling and before its next one: when its siblings were in order, they still are. An
// item outside a tree is in place.
bool IsInSortedPlace(CTQWinEngine* engine, QTreeWidgetItem* item, int32_t position, const QString& name);

// The order of two categories for a tree: below zero when a comes first, zero when
// position and name (letter case aside) are equal.
int CompareCategoryItems(uint32_t a, uint32_t b, CTQWinEngine* engine);
