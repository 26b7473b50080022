#pragma once

#include "TQWinDefs.h"

#include <QImage>
#include <cstdint>

namespace tqeditors {

// The editors' bitmap of an id, null for an id the library does not hold.
QImage LoadEditorBitmap(uint32_t id);
// A copy of image with every pixel of the colour from in the colour to.
QImage MapBitmapColour(const QImage& image, COLORREF from, COLORREF to);

} // namespace tqeditors
