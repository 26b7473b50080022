#pragma once

#include <cstdint>

class CTQWinEngine;
class QWidget;

// The editor of a stored selection template's criteria as the selection-template pane
// hosts it: the window it shows, the template it edits and its three actions, each giving
// a result code.
class ISelDefEditor {
public:
    virtual ~ISelDefEditor() = default;

    // The editor's window, which the pane makes its child.
    virtual QWidget* Window() = 0;
    virtual void SetEngine(CTQWinEngine* engine) = 0;
    // Loads the template (again); 0 leaves the editor empty.
    virtual uint32_t SetSelector(uint32_t selector) = 0;
    // The template edited; 0 for none.
    virtual uint32_t GetSelector() const = 0;
    // Stores the edited criteria into the template.
    virtual uint32_t Save() = 0;
    // Drops the edits and shows the stored criteria again.
    virtual uint32_t Reset() = 0;
};
