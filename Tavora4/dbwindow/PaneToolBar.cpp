/*
 * Builds a pane's tool bar in order: window, then buttons, and only if both succeed the pictures,
 * drop-down arrows and command owner.
 */
#include "dbwindow/PaneToolBar.h"

#include "TQGUIWinDefs.h"
#include "TQToolBar.h"
#include "res/Tavora4Pictures.h"

bool CreatePaneToolBar(CTQToolBar& bar, QWidget* rebar, uint32_t id, uint32_t hotId, uint32_t normalId,
                       QWidget* owner) {
    if (!bar.CreateEx(rebar, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, {}, id) ||
        !bar.LoadToolBar(id))
        return false;
    bar.setIconSize(QSize(16, 15));
    // Registered before SetImages asks for the two strips.
    RegisterTavora4Pictures();
    bar.SetImages(hotId, normalId, 16, 15);
    bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar.SetOwner(owner);
    return true;
}
