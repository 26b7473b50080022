#pragma once

#include "TQGeometry.h"

// The size limits a window asks for, in Windows' field order: the maximised size and
// position and the smallest and largest sizes the user can drag the window to.
struct MINMAXINFO {
    CPoint ptReserved;
    CPoint ptMaxSize;
    CPoint ptMaxPosition;
    CPoint ptMinTrackSize;
    CPoint ptMaxTrackSize;
};
