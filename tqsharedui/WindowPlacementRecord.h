#pragma once

#include "TQGeometry.h"

#include <cstdint>

// A window's placement with Windows' field order and values, as the profile stores it:
// the show command (SW_ values), flags (WPF_ values), the minimised and maximised
// positions, which are kept but have no effect here, and the normal rectangle.
struct WINDOWPLACEMENT {
    int32_t length = 44;
    int32_t flags = 0;
    int32_t showCmd = 0;
    CPoint ptMinPosition;
    CPoint ptMaxPosition;
    CRect rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44);

inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMINIMIZED = 2;
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr int32_t SW_MAXIMIZE = 3;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t WPF_SETMINPOSITION = 1;
