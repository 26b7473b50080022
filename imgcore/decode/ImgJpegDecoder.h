#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// JPEG through libjpeg-turbo: DCT-scaled reduced decodes, ICC/EXIF/XMP/IPTC markers,
// CMYK through Little CMS. libjpeg reports errors by longjmp; no C++ object lives in
// the frames it jumps over.
class CImgJpegDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
    // An embedded JPEG (EXIF or PSD thumbnail) at full size into `out`'s pixels, with the
    // limits and abort of the main decode; false when it does not decode.
    static bool DecodeEmbedded(const QByteArray& embedded, const CImgDecodeContext& context, CImgImage& out);
    // The smallest scale M (of M/8) whose output still covers the image fitted into
    // minWidth x minHeight.
    static int ScaleNumerator(int width, int height, int minWidth, int minHeight);
};
