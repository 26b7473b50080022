#pragma once

#include "TQWinDefs.h"

class QImage;
class QPainter;

// Draws the whole image with its top-left corner at (x, y) in the painter's logical
// coordinates: pixels of the transparent colour leave the target as it was, all others
// are drawn opaque. The image is not changed. The mask of an image and colour is made
// once and kept for the next call (GUI thread only).
void DrawTransparentBitmap(QPainter* painter, const QImage& image, int x, int y,
                           COLORREF transparent);
