#pragma once

#include "imageeditor/ITQImgToneOps.h"

// The tone dialogs' operations as the editor runs them: the bitmap's own.
class CTQImgToneOps : public ITQImgToneOps {
public:
    int ChangeContrast(LBitmap& bitmap, int change) override;
    int HistoContrast(LBitmap& bitmap, int change) override;
    int ChangeIntensity(LBitmap& bitmap, int change) override;
    int GammaCorrect(LBitmap& bitmap, unsigned gamma) override;
    int ChangeHue(LBitmap& bitmap, int degrees) override;
    int ChangeSaturation(LBitmap& bitmap, int change) override;
    int StretchIntensity(LBitmap& bitmap) override;
};
