#pragma once

#include "imageeditor/DlgImgAdjustBase.h"
#include "imageeditor/ITQImgToneOps.h"

class QCheckBox;

// "Brightness, Contrast, and Gamma": previews a contrast change (plain or weighted by the
// histogram), a brightness change and a gamma correction of the document's bitmap. The
// caller sets the values before exec and reads them after OK.
class CDlgBrightnessContrast : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 2530;
    enum : uint32_t {
        IdBrightness = 3064, IdContrast = 3065, IdGamma = 3066, IdHistogramBased = 3068,
        IdBrightnessEdit = 1144, IdContrastEdit = 1145, IdGammaEdit = 1146,
    };

    // The bitmap and the operations are not owned.
    CDlgBrightnessContrast(const LBitmap& bitmap, ITQImgToneOps& operations, QWidget* parent = nullptr);
    ~CDlgBrightnessContrast() override;

    // Gamma typed in the user's locale or with a point, as hundredths held to 1..1000.
    static std::optional<int> ParseGamma(const QString& text);
    static QString FormatGamma(int gamma);

    void accept() override;

    int m_brightness = 0;
    int m_contrast = 0;
    int m_gamma = 100;
    int m_histogramContrast = 0;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void InitControls() override;
    void OnReset() override;
    void OnSliderMoved(size_t index, int value) override;
    void OnEditApplied(size_t index, int value) override;

private:
    int* ValueOf(size_t index);

    ITQImgToneOps& m_operations;
    QCheckBox* m_histogramCheck;
    size_t m_brightnessPair;
    size_t m_contrastPair;
    size_t m_gammaPair;
};
