#pragma once

#include "ImgEncoder.h"

// Photoshop (code 31), version 1, one composite image without layers: 8-bit grey or
// indexed, 24-bit RGB. Planes are packed with PackBits; EXIF, IPTC, XMP, ICC and the
// resolution go into the image resources.
class CImgPsdEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
