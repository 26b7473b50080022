#pragma once

#include "imageeditor/ITQImgCommandDialogs.h"
#include "imageeditor/TQImgToneOps.h"

// The editor's parameter dialogs behind its commands: the multi-value filter dialog,
// brightness-contrast-gamma, hue-saturation-lightness, black and white point and the two
// combine dialogs. The resize, framer, border mask and red eye dialogs are not offered,
// so their commands stay disabled.
class CTQImgCommandDialogs : public ITQImgCommandDialogs {
public:
    bool Offers(uint32_t command) const override;
    bool RunMultiValue(QWidget* parent, const LBitmap& bitmap, MultiValueRecord& record) override;
    bool RunBrightnessContrast(QWidget* parent, const LBitmap& bitmap, SBrightnessContrast& values) override;
    bool RunHsl(QWidget* parent, const LBitmap& bitmap, SHsl& values) override;
    bool RunColorCombine(QWidget* parent, int model, LBitmap::Planes& planes, int& chosenModel) override;
    bool RunCombine(QWidget* parent, LBitmap& result) override;
    bool RunLevels(QWidget* parent, const LBitmap& bitmap, SLevels& values) override;
    int RunRotate(QWidget* parent, const LBitmap& bitmap, SRotate& values) override;
    int RunShear(QWidget* parent, LBitmap& bitmap) override;
    int RunColorRes(QWidget* parent, LBitmap& bitmap) override;

private:
    CTQImgToneOps m_tone;
};
