#pragma once

#include "imageeditor/DlgImgAdjustBase.h"
#include "imageeditor/ITQImgToneOps.h"

// "Hue, Saturation, and Lightness": previews a turn of every pixel's hue, a saturation
// change and a lightness change of the document's bitmap, with the histogram's colour
// curves over its filled area.
class CDlgHSL : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 5040;
    enum : uint32_t {
        IdHue = 3069, IdSaturation = 3070, IdLightness = 3071, IdHueEdit = 3072, IdSaturationEdit = 3073,
        IdLightnessEdit = 3074,
    };

    // The bitmap and the operations are not owned.
    CDlgHSL(const LBitmap& bitmap, ITQImgToneOps& operations, QWidget* parent = nullptr);
    ~CDlgHSL() override;

    void accept() override;

    int m_hue = 0;
    int m_saturation = 0;
    int m_lightness = 0;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void InitControls() override;
    void OnReset() override;
    void OnSliderMoved(size_t index, int value) override;

private:
    ITQImgToneOps& m_operations;
    size_t m_huePair;
    size_t m_saturationPair;
    size_t m_lightnessPair;
};
