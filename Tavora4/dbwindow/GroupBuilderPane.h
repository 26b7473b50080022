#pragma once

#include <cstdint>

class CCmdUI;
class CTQWinEngine;
class QWidget;

// The expression builder as the category window lays it out: its window below the tree,
// whether it is minimised to its caption strip, and the commands it takes first.
class IGroupBuilderPane {
public:
    virtual ~IGroupBuilderPane() = default;

    virtual QWidget* Widget() = 0;
    virtual void SetMinimized(bool minimized) = 0;
    virtual bool IsMinimized() const = 0;
    // True when the builder handled the command (or its update).
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) = 0;
    // The engine of the database the window shows, when the document hands it over.
    virtual void SetEngine(CTQWinEngine* engine) = 0;
};
