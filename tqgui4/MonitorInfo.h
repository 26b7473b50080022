#pragma once

#include "TQGeometry.h"

#include <cstdint>

// What a monitor query tells of one screen, laid out as Windows' extended monitor record
// so that callers keep its fields and size: the whole screen, its work area (without
// panels and docks), MONITORINFOF_PRIMARY for the primary screen and the screen's name.
// Values are device-independent pixels.
struct MONITORINFOEXW {
    uint32_t cbSize = 0;
    CRect rcMonitor;
    CRect rcWork;
    uint32_t dwFlags = 0;
    char16_t szDevice[32] = {};
};
static_assert(sizeof(MONITORINFOEXW) == 104);

inline constexpr uint32_t MONITORINFOF_PRIMARY = 1;
