#pragma once

#include <QString>
#include <cstdint>

class QTreeWidgetItem;

// The check states of a check tree's items. An item in state s shows state image s + 1.
constexpr int32_t CTS_UNCHECKED = 0;
constexpr int32_t CTS_CHECKED = 1;
constexpr int32_t CTS_PARTIAL = 2; // some of the given files, or a partial choice
constexpr int32_t CTS_FIXED = 3;   // shown, never toggled by the user

// What a check tree keeps for one item, under the item's number.
struct SCheckTreeItem {
    int32_t state = CTS_UNCHECKED;
    uint32_t key = 0; // object id of the category or folder
};

// What a check tree keeps for one category it shows, under the category's id: the
// order of the category among its siblings and its item.
struct SCategoryCacheEntry {
    int32_t position = 0;
    QString name;
    QTreeWidgetItem* item = nullptr;
};
