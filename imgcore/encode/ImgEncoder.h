#pragma once

#include "ImgEncodeContext.h"
#include "ImgImage.h"
#include "ImgStatus.h"

// What every file type's writer offers: whether it carries an image's depth, and the
// encoding itself, which reads the format code's variant from the context.
struct SImgEncoder {
    bool (*takes)(const CImgImage& image);
    EImgStatus (*encode)(const CImgImage& image, CImgEncodeContext& context);
};

// Rows are handed on in bands of this many, between progress reports.
constexpr int kImgEncodeBandRows = 16;
