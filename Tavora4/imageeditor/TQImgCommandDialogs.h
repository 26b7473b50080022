#pragma once

#include "imageeditor/ITQImgCommandDialogs.h"
#include "imageeditor/TQImgToneOps.h"

// The editor's parameter dialogs behind its commands: the multi-value filter dialog,
// brightness-contrast-gamma, hue-saturation-lightness, black and white point, the two
// combine dialogs, the framer, the border mask, resize, red eye removal, rotate, shear and
// colour resolution.
class CTQImgCommandDialogs : public ITQImgCommandDialogs {
public:
    bool RunMultiValue(QWidget* parent, const LBitmap& bitmap, MultiValueRecord& record) override;
    bool RunBrightnessContrast(QWidget* parent, const LBitmap& bitmap, SBrightnessContrast& values) override;
    bool RunHsl(QWidget* parent, const LBitmap& bitmap, SHsl& values) override;
    bool RunColorCombine(QWidget* parent, int model, LBitmap::Planes& planes, int& chosenModel) override;
    bool RunCombine(QWidget* parent, LBitmap& result) override;
    bool RunLevels(QWidget* parent, const LBitmap& bitmap, SLevels& values) override;
    bool RunFramer(QWidget* parent, LBitmap& bitmap, CTQImgContainer& container, CTQImgSettings& settings) override;
    bool RunMaskFrame(QWidget* parent, const LBitmap& bitmap, CTQImgContainer& container,
                      SFrameOptions& options) override;
    bool RunResize(QWidget* parent, CTQImgSettings& settings) override;
    bool RunRedEye(QWidget* parent, const LBitmap& selection, CTQImgContainer& container, SRedEye& values) override;
    int RunRotate(QWidget* parent, const LBitmap& bitmap, SRotate& values) override;
    int RunShear(QWidget* parent, LBitmap& bitmap) override;
    int RunColorRes(QWidget* parent, LBitmap& bitmap) override;

private:
    CTQImgToneOps m_tone;
};
