#pragma once

#include "ImgDecodeRequest.h"
#include "ImgImage.h"
#include "ImgStatus.h"

#include <QRgb>

// White balance by a von Kries correction in linear sRGB: each channel is scaled so that
// a given colour becomes the neutral grey of its own luminance. Channels of the colour
// below 1 count as 1, results are clamped; grey images become colour images, palettes
// are corrected as palettes and the alpha is kept.
class CImgWhiteBalance {
public:
    // Unsupported, with nothing changed, for the colour 0 (black has no hue to correct).
    static EImgStatus Apply(const CImgImage& source, QRgb colour, const SImgDecodeRequest& request,
                            CImgImage& out);
};
