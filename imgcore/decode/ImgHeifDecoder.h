#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// HEIC and AVIF through libheif with its image size limit. Top-level images are pages,
// the primary one first; a thumbnail load takes the smallest embedded thumbnail that
// covers the box, else the largest. libheif turns the image by its transform boxes
// and cannot stop a running decode: an abort acts when the library returns.
class CImgHeifDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
