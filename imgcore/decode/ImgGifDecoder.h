#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// GIF through giflib, record by record: giflib sets no limits of its own, so each frame
// is checked before its pixels are read. Frames are pages; page n is the canvas after
// frames 0..n with their disposal methods. A first frame that covers the canvas
// without transparency stays 8-bit indexed.
class CImgGifDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
