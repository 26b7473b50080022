#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QTreeWidgetItem;

// Orders the direct children of parent (not their children) by compare, which answers
// below, at or above zero as a sort callback does. The sort is stable: children that
// compare equal keep their order. Expanded items, the current item and the selection
// stay as they were.
void SortTreeItemChildren(QTreeWidgetItem* parent,
                          const std::function<int(const QTreeWidgetItem*, const QTreeWidgetItem*)>& compare);

// The order of two categories in a tree: smaller sort position first (negative positions
// before all others), equal positions by name without regard to case.
int CompareCategorySortInfo(int32_t positionA, const QString& nameA, int32_t positionB,
                            const QString& nameB);
