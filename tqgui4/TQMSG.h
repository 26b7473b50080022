#pragma once

#include "TQGeometry.h"

#include <cstdint>

class QWidget;

// A Windows message as the system's windows look at it before handling: the widget it is
// for, the message number with its two parameters, the time in milliseconds and the
// cursor position in screen pixels.
struct MSG {
    QWidget* hwnd = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
    CPoint pt;
};

// The two 16-bit halves of a message parameter, low first.
constexpr intptr_t MAKELPARAM(int low, int high) {
    return intptr_t(int32_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16));
}
constexpr uintptr_t MAKEWPARAM(int low, int high) {
    return uintptr_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16);
}
constexpr int GET_X_LPARAM(intptr_t l) { return int16_t(uint16_t(l & 0xFFFF)); }
constexpr int GET_Y_LPARAM(intptr_t l) { return int16_t(uint16_t((l >> 16) & 0xFFFF)); }
constexpr int GET_WHEEL_DELTA_WPARAM(uintptr_t w) { return int16_t(uint16_t((w >> 16) & 0xFFFF)); }
constexpr int GET_KEYSTATE_WPARAM(uintptr_t w) { return int(w & 0xFFFF); }
