#pragma once

#include <cstdint>

class CTQToolBar;
class QWidget;

// Makes a pane's flat tool bar with tips in its band bar from the tool-bar resource, with
// the buttons' pictures (16 x 15) of the two strips and the pane as the owner its commands
// go to; false when the resource cannot be loaded.
bool CreatePaneToolBar(CTQToolBar& bar, QWidget* rebar, uint32_t id, uint32_t hotId, uint32_t normalId,
                       QWidget* owner);
