#pragma once

#include <QWidget>
#include <cstdint>

class CCmdUI;
class CTQWinEngine;
struct CDocHint;
struct SOCCItem;

// The record of a one-click bar's command report ("Tavora_ThumbOCCMsg", wParam 2): the
// button's item and the command picked for it.
struct SOneClickCommand {
    const SOCCItem* Item = nullptr;
    uint32_t Command = 0;
};

// The one-click bar at the right edge of a thumbnail pane as the pane drives it: it is made
// for the database's engine, told the document's engine changes and asked for commands.
class IThumbOCContainer : public QWidget {
public:
    // Places the bar in parent with its id; false when it cannot be made.
    virtual bool Create(CTQWinEngine* engine, QWidget* parent, uint32_t id) = 0;
    virtual void OnDocumentUpdate(QObject* sender, intptr_t hint, const CDocHint* object) = 0;
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) = 0;
};
