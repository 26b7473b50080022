#pragma once

#include "ImgImage.h"

#include <QByteArray>

// The 32-bit rows the similarity bitmap is copied from as they are: R,G,B,X with X = 0,
// top row first, no padding. Stored signatures depend on this order.
class CImgSignatureRows {
public:
    static QByteArray FromImage(const CImgImage& image);
};
