#pragma once

#include "LBitmap.h"

// The tone operations the tone dialogs preview, each in place on a kit bitmap within its
// region, returning Success or a negative kit code. Changes run from -1000 to 1000.
class ITQImgToneOps {
public:
    virtual ~ITQImgToneOps() = default;
    virtual int ChangeContrast(LBitmap& bitmap, int change) = 0;
    // The contrast change weighted by the image's histogram.
    virtual int HistoContrast(LBitmap& bitmap, int change) = 0;
    virtual int ChangeIntensity(LBitmap& bitmap, int change) = 0;
    // Gamma in hundredths, 1..1000.
    virtual int GammaCorrect(LBitmap& bitmap, unsigned gamma) = 0;
    // Turns every pixel's hue by -360..360 degrees.
    virtual int ChangeHue(LBitmap& bitmap, int degrees) = 0;
    virtual int ChangeSaturation(LBitmap& bitmap, int change) = 0;
    // Stretches the intensities over the full range.
    virtual int StretchIntensity(LBitmap& bitmap) = 0;
};
