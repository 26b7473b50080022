#pragma once

#include "ImgLimits.h"
#include "ImgStatus.h"

#include <QByteArray>

// Turns a PNG file by quarter turns, or mirrors or flips it, without any change to its
// pixels: the rows are read in the file's own colour type and depth (lower depths one
// index per byte), turned as whole pixels and written back the same way, interlaced when the file was. Every chunk
// but IHDR and the image data stays as it was (pHYs swaps its axes on a quarter turn).
class CImgPngTurn {
public:
    // kind 1 = 90° clockwise, 2 = 180°, 3 = 270°, 4 = mirror (left to right), 5 = flip
    // (top to bottom). Unsupported for an animated PNG.
    static EImgStatus Turn(const QByteArray& png, int kind, const SImgLimits& limits,
                           QByteArray& out);
};
