#pragma once

#include "ImgEncoder.h"

// Lossy WebP (code 56) at the request's quality, of 24-bit images and 32-bit ones with
// their alpha; ICC, EXIF and XMP as the extended format's chunks.
class CImgWebpEncoder {
public:
    static bool Takes(const CImgImage& image);
    static EImgStatus Encode(const CImgImage& image, CImgEncodeContext& context);
};
