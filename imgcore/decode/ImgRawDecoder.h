#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// Camera raw files through LibRaw's thread-safe build, from the file's bytes, with its
// raw memory limit and its progress handler for abort. A thumbnail load takes the one
// embedded preview; without it, or for a full load, the raw data is developed: at half
// size when that still covers the box, else 16 bits per channel. Images are turned by
// the file's orientation.
class CImgRawDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
