#pragma once

#include "ImgEncoder.h"

// JPEG (codes 4 baseline, 5 progressive) of 8-bit grey or 24-bit images: YCbCr 4:2:0
// below quality 90 and 4:4:4 from 90, Huffman tables optimised for the image; EXIF and
// XMP in APP1, IPTC in APP13, ICC in APP2.
class CImgJpegEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
