#pragma once

#include "ImgFormatTable.h"
#include "ImgStatus.h"

#include <QByteArray>

// Turns, mirrors or flips a TIFF, BMP or TGA file through the core's own decoder and
// writer: the file is decoded, turned in memory and written again with its compression
// and metadata. The turn is refused (Unsupported) when the writer would not give the
// file back in its own layout (sample depth, colour type, palette or compression), and
// for a TIFF of more than one page or with a tag the writer does not keep, so that
// nothing the file holds is lost.
class CImgDecodedTurn {
public:
    // kind 1 = 90° clockwise, 2 = 180°, 3 = 270°, 4 = mirror, 5 = flip.
    static EImgStatus Turn(const QByteArray& bytes, EImgFormatId id, int kind, QByteArray& out);
};
