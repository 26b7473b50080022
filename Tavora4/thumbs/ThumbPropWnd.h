#pragma once

#include "TQWnd.h"

#include <cstdint>

// The pane below a thumbnail window's grid that shows the selected files on its pages.
// It talks to its host, the window that holds it, with "Tavora_ThumbPropWndMsg"; its
// pages post their requests to that host as well.
class CThumbPropWnd : public CTQWnd {
public:
    // The codes of "Tavora_ThumbPropWndMsg" that the category page posts (lParam the
    // category OID).
    static constexpr uintptr_t CodeUnassign = 6;
    static constexpr uintptr_t CodeGotoCategory = 9;

    // The number of "Tavora_ThumbPropWndMsg".
    static uint32_t Message();

    // The window the messages go to.
    QWidget* Host() const { return parentWidget(); }
};
