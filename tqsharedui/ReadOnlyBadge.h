#pragma once

#include "TQWinDefs.h"

#include <QImage>

// The badge of a file that cannot be written (bitmap 205), drawn over thumbnails at the
// picture's top-left corner; ReadOnlyBadgeClear marks where it is see-through.
constexpr COLORREF ReadOnlyBadgeClear = RGB(0, 128, 128);
QImage ReadOnlyBadge();
