#pragma once

#include "TQGeometry.h"

#include <cstdint>

class QWidget;

// The header of a WM_NOTIFY message (lParam): the control that sends it, its id and the
// notification code.
struct NMHDR {
    QWidget* hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    int32_t code = 0;
};
