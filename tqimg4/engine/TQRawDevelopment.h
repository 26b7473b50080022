#pragma once

#include "ImgDecodeRequest.h"

#include <QImage>

class CRAWParameters;
class LBitmap;

// The raw options of the editor in the imaging core's terms, and the finishing step the
// raw decoder has no setting for: contrast and saturation on the developed pixels,
// sharpness on the bitmap. "As shot" and linear development change nothing there.
class CTQRawDevelopment {
public:
    static SImgRawOptions OptionsOf(const CRAWParameters& parameters);
    // Contrast as an S-shaped tone curve and saturation as a scale of each pixel's
    // distance from its grey, on BGR888 or RGBX64 pixels (others are left alone).
    static void Tone(const CRAWParameters& parameters, QImage& pixels);
    // The kit's unsharp mask of the chosen strength; the kit's code.
    static int Sharpen(const CRAWParameters& parameters, LBitmap& bitmap);
};
