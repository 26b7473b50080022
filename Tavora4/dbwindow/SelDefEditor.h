#pragma once

#include "TQGUIWinDefs.h"
#include "TQWnd.h"

#include <QWidget>
#include <cstdint>

class CCmdUI;
class CTQWinEngine;

// The editor of a stored selection template's criteria as the selection-template pane
// hosts it: the window it shows, the template it edits and its three actions, each giving
// a result code.
class ISelDefEditor {
public:
    virtual ~ISelDefEditor() = default;

    // The editor's window, which the pane makes its child.
    virtual QWidget* Window() = 0;
    // Makes the window a visible child of parent with the id; false when it cannot be made.
    virtual bool Create(QWidget* parent, uint32_t id) {
        CTQWnd::Place(Window(), WS_CHILD | WS_VISIBLE, {0, 0, 0, 0}, parent, id);
        Window()->show();
        return true;
    }
    virtual void SetEngine(CTQWinEngine* engine) = 0;
    // Loads the template (again); 0 leaves the editor empty.
    virtual uint32_t SetSelector(uint32_t selector) = 0;
    // The template edited; 0 for none.
    virtual uint32_t GetSelector() const = 0;
    // Stores the edited criteria into the template.
    virtual uint32_t Save() = 0;
    // Drops the edits and shows the stored criteria again.
    virtual uint32_t Reset() = 0;
    // The editor's own commands, offered before the pane's; true when handled.
    virtual bool OnCmdMsg(uint32_t, int, CCmdUI*) { return false; }
};
