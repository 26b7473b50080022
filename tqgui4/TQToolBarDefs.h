#pragma once

#include "TQNotify.h"

#include <cstdint>

// The Windows values of tool bars: button styles and states, bar styles and the
// drop-down notification with its record.

// Button styles (low word) and states (high word) of GetButtonStyle / SetButtonStyle.
constexpr uint32_t TBBS_BUTTON = 0x0000;
constexpr uint32_t TBBS_SEPARATOR = 0x0001;
constexpr uint32_t TBBS_CHECKBOX = 0x0002;
constexpr uint32_t TBBS_GROUP = 0x0004;
constexpr uint32_t TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr uint32_t TBBS_DROPDOWN = 0x0008;
constexpr uint32_t TBBS_CHECKED = 0x00010000;
constexpr uint32_t TBBS_DISABLED = 0x00040000;

// Tool-bar styles of CreateEx.
constexpr uint32_t TBSTYLE_TOOLTIPS = 0x0100;
constexpr uint32_t TBSTYLE_FLAT = 0x0800;
constexpr uint32_t TBSTYLE_EX_DRAWDDARROWS = 0x0001;
constexpr uint32_t CBRS_ALIGN_TOP = 0x1000;

// WM_NOTIFY code of a press on a drop-down arrow; lParam an NMTOOLBAR.
constexpr int32_t TBN_DROPDOWN = -710;

struct NMTOOLBAR {
    NMHDR hdr;
    int32_t iItem = 0;
    CRect rcButton;
};
