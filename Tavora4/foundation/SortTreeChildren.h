#pragma once

#include <cstdint>

class CTQWinEngine;
class QTreeWidget;
class QTreeWidgetItem;

// Orders the direct children of parent (null: the top items of tree), whose data
// (Qt::UserRole) are category ids, by the categories' sort positions, ties by name
// without regard to case. Equal categories keep their order.
void SortTreeChildren(CTQWinEngine* engine, QTreeWidget* tree, QTreeWidgetItem* parent);

// The order of two categories for a tree: below zero when a comes first, zero when
// position and name (letter case aside) are equal.
int CompareCategoryItems(uint32_t a, uint32_t b, CTQWinEngine* engine);
