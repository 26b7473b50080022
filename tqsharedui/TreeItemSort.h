#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QTreeWidgetItem;

// Orders the direct children of parent (not their children) by compare, which answers
// below, at or above zero as a sort callback does. The sort is stable: children that
// compare equal keep their order. Expanded items, the current item and the selection
// stay as they were.
void SortTreeItemChildren(QTreeWidgetItem* parent,
                          const std::function<int(const QTreeWidgetItem*, const QTreeWidgetItem*)>& compare);

// Puts the direct children of parent into the order of children, which holds each of them
// once. Expanded items, the current item and the selection stay as they were.
void ReorderTreeItemChildren(QTreeWidgetItem* parent, const std::vector<QTreeWidgetItem*>& children);

// The order of two categories in a tree: smaller sort position first (negative positions
// before all others), equal positions by name without regard to case.
int CompareCategorySortInfo(int32_t positionA, const QString& nameA, int32_t positionB,
                            const QString& nameB);
