#pragma once

#include "ImgImage.h"
#include "ImgStatus.h"

#include <QByteArray>

// The stored form of catalog thumbnails: baseline JFIF, YCbCr 4:2:0 (grey images one
// component), Huffman tables optimised for the image, no metadata. Stored thumbnails
// depend on these bytes, so the form never changes.
class CImgThumbCodec {
public:
    // The JPEG quality of a stored quality factor (-1 -> 95 ... -8 -> 35); 0 for a
    // factor without one.
    static int QualityOf(int factor);
    // Unsupported for a factor without a quality or an empty image.
    static EImgStatus Encode(const CImgImage& image, int factor, QByteArray& out);
};
