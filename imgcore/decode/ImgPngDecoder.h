#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// PNG through libpng: palette images stay indexed, 16-bit grey and colour keep their
// depth, anything with transparency becomes ARGB32. libpng's own limits are set too.
class CImgPngDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
