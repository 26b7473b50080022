#pragma once

#include <QWidget>
#include <cstdint>

class CCmdUI;
struct CDocHint;

// The one-click bar at the right edge of a thumbnail pane as the pane drives it: it is made
// for the database's engine and document, told the document's engine changes and asked for
// commands. Its reports carry an SOCCCommand.
class IThumbOCContainer : public QWidget {
public:
    // Places the bar in parent with its id; false when it cannot be made.
    virtual bool Create(QWidget* parent, uint32_t id) = 0;
    virtual void OnDocumentUpdate(QObject* sender, intptr_t hint, const CDocHint* object) = 0;
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) = 0;
};
