#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// WebP through libwebp: still images incrementally (abort and progress between
// chunks), scaled by the decoder itself for a reduced decode; animations frame by
// frame, frames being pages. ICC, EXIF and XMP come from the container's chunks.
class CImgWebpDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
