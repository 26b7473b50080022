#pragma once

#include "OleDateTime.h"

// The one clock of the render operations' time stamps: local time as an OLE date to the
// millisecond, and every reading at least a millisecond after the one before in this
// process. A change made right after a render therefore always stamps later than the
// render, even within the same second or when summer time ends.
class KSRenderStampClock {
public:
    static COleDateTime Now();
    // The earliest stamp a pipeline reports: 1 January 2007, 00:00:00.
    static constexpr double kFloor = 39083.0;
};
