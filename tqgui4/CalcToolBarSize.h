#pragma once

#include "TQGeometry.h"

class CTQToolBar;

// The size a band needs for the bar: the sum of the widths of all its items, and the
// button height + 2.
void CalcToolBarSize(const CTQToolBar& toolBar, CSize& size);
