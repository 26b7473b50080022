#pragma once

#include <QString>
#include <cstdint>

class QTreeWidgetItem;

// The check states of a check tree's items. An item in state s shows state image s + 1.
constexpr int32_t CTS_UNCHECKED = 0;
constexpr int32_t CTS_CHECKED = 1;
constexpr int32_t CTS_PARTIAL = 2; // some of the given files, or a partial choice
constexpr int32_t CTS_FIXED = 3;   // shown, never toggled by the user

// What a check tree keeps for one item, in the item's slot: its key and the check state
// it shows.
struct SCheckTreeItem {
    uint32_t key = 0; // object id of the category or folder
    int32_t state = CTS_UNCHECKED;
    bool showsState = false; // the state image shows once a state is set
    bool bold = false;

    // Shows newState: its state image, bold for checked, plain for any other state but the
    // fixed one, which keeps the bold as it is. False when it showed so already.
    bool Show(int32_t newState) {
        if (showsState && state == newState)
            return false;
        state = newState;
        showsState = true;
        if (newState != CTS_FIXED)
            bold = newState == CTS_CHECKED;
        return true;
    }
};

// What a check tree keeps for one category it shows, under the category's id: the
// order of the category among its siblings and its item.
struct SCategoryCacheEntry {
    int32_t position = 0;
    QString name;
    QTreeWidgetItem* item = nullptr;
};
