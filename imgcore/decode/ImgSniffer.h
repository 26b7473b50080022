#pragma once

#include "ImgFormatTable.h"

#include <QByteArray>

// Tells the file type from the first bytes; the extension (lower case, no point)
// separates the raw types that share TIFF's or ISO media's structure, and TGA, which
// has no signature.
class CImgSniffer {
public:
    static EImgFormatId Detect(const QByteArray& bytes, const QByteArray& extension);
};
