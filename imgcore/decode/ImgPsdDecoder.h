#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// The composite image of PSD and PSB files, of our own: bitmap, grey, duotone,
// multichannel (first channel), indexed, RGB (with alpha from a fourth channel) and
// CMYK, 8 or 16 bits, raw or PackBits. Layers are never read. Image resources give
// resolution, ICC, EXIF, IPTC and XMP; the JFIF thumbnail resource stands in for
// thumbnail loads that allow embedded pictures.
class CImgPsdDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
