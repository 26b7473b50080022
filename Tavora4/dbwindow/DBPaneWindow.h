#pragma once

#include "TQWnd.h"

#include <cstdint>

class CTQWorkspace;
class CTavoraDoc;
class TQView;
struct CDocHint;

// One of the four windows of the left pane's tabs. The tab control passes each of them the
// document's updates and the window layout; a window that keeps nothing of them ignores
// them.
class CDBPaneWindow : public CTQWnd {
public:
    CDBPaneWindow();

    virtual void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object);
    // The layout after the database opened, with the document it belongs to.
    virtual void LoadState(const CTQWorkspace& workspace, CTavoraDoc* document);
    virtual void SaveState(CTQWorkspace& workspace);
};
