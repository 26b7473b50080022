#pragma once

#include "WindowPlacementRecord.h"

class QWidget;

// The placement of a top-level window: its normal (not maximised) geometry and its show
// command, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or SW_SHOWNORMAL. The record's flags and
// minimised and maximised positions stay as they were.
void GetWindowPlacement(const QWidget* window, WINDOWPLACEMENT& placement);
// Gives the window the normal rectangle, moved onto the nearest screen's work area when
// it lies wholly outside every screen, then shows it by the show command: SW_HIDE only
// places it, SW_SHOWNORMAL, SW_SHOWMINIMIZED and SW_SHOWMAXIMIZED show it so, any other
// value shows it as it is. Wayland applies sizes and the maximised state, not positions.
void SetWindowPlacement(QWidget* window, const WINDOWPLACEMENT& placement);
