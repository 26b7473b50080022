#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <cstdint>

// The category window of the categories tab: the category tree with its expression
// builder. Until the tree is there nothing is selected in it.
class CGroupWindow : public CDBPaneWindow {
public:
    // The OID of the tree's selected category, 0 when none is selected.
    virtual uint32_t GetSelectedCategory();
    virtual bool SelectCategory(uint32_t category);
};
