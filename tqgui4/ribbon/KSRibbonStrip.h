#pragma once

#include "KSPIP.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>

// The picture strip of a ribbon: four bands one cell high, 0 normal (grey), 1 hot (the
// pictures), 2 disabled (dark grey), 3 pressed or checked (less saturated, each cell
// framed).
class KSRibbonStrip {
public:
    // The strip of one row of cell pictures with alpha; the frames of band 3 take their
    // colours from the ribbon's gradient.
    static KSPIP Build(KSPIP& pictures, CSize cell, COLORREF topColor, COLORREF bottomColor);
    // The strip as a painter draws it (premultiplied alpha); null without a picture.
    static QImage Image(KSPIP& strip);

private:
    static KSPIP GreyBand(const KSPIP& pictures);
    static KSPIP DisabledBand(KSPIP& pictures, KSPIP& mask);
    static KSPIP PressedBand(const KSPIP& pictures, KSPIP& mask, CSize cell, COLORREF light,
                             COLORREF dark);
    // Draws a frame around every cell of the image: top and left edges in the first
    // colour, bottom and right in the second.
    static void DrawFrames(KSPIP& image, CSize cell, COLORREF topLeft, COLORREF bottomRight);
};
