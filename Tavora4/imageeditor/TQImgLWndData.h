#pragma once

#include <cstdint>

// The record of "TQImgLWndMsg" (the display window to its container), its address in
// lParam, the code in wParam: 0 wheel, 1 and 2 status, 3 progress, 4 zoom.
struct STQImgLWndData {
    // The mouse-key flags: 1 left button, 8 Ctrl, as the pointer's message had them.
    int32_t KeyFlags = 0;
    // The pointer's screen point (wheel).
    int32_t X = 0;
    int32_t Y = 0;
    int32_t WheelDelta = 0;
    int32_t Zoom = 0;
    int32_t Ctrl = 0;
    int32_t Progress = 0;
    // Further values of the kit's status callback.
    int32_t Status1 = 0;
    int32_t Status2 = 0;
};

// The codes of "TQImgLWndMsg".
enum ETQImgLWndCode : uintptr_t {
    LWndWheel = 0,
    LWndStatus = 1,
    LWndBitmapStatus = 2,
    LWndProgress = 3,
    LWndZoom = 4,
};
