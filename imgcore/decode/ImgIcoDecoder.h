#pragma once

#include "ImgDecodeContext.h"
#include "ImgImage.h"

// ICO of our own (cursor files too): each directory entry is a page, held as a DIB (through the
// BMP decoder, with its AND mask) or as a PNG. A thumbnail load takes the smallest
// entry that covers the box, else the largest.
class CImgIcoDecoder {
public:
    static EImgStatus Decode(const QByteArray& bytes, CImgDecodeContext& context, CImgImage& out);
};
