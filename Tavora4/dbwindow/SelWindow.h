#pragma once

#include "dbwindow/DBPaneWindow.h"

#include <cstdint>

// The selection window of the selections tab: the selection templates, the persistent
// results, the result history and the bookmarks. Until its tree is there nothing is
// selected in it.
class CSelWindow : public CDBPaneWindow {
public:
    // The entry id of the selected result history entry, 0 when another or none is selected.
    virtual int32_t GetSelectedHistoryEntry();
    // The OID of the selected persistent result, 0 when another or none is selected.
    virtual uint32_t GetSelectedPersistentSelection();
    virtual bool IsBookmarksSelected();
};
