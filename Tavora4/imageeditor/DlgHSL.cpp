/*
 * Lays out three slider rows on the shared adjustment frame and turns their positions into hue,
 * saturation and intensity calls on the preview bitmap. ApplyOperation reads the sliders directly
 * when the preview asks for a result. The public values fill the sliders at the start and are
 * taken back from them in accept.
 */
#include "imageeditor/DlgHSL.h"

#include <QSlider>

CDlgHSL::CDlgHSL(const LBitmap& bitmap, ITQImgToneOps& operations, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Hue, Saturation, and Lightness"_qs, bitmap, true, parent),
      m_operations(operations) {
    GetHistogram()->SetMode(CHistoWnd::ModeMaster | CHistoWnd::ModeColours);
    const struct {
        size_t* pair;
        uint32_t slider;
        uint32_t edit;
        const char* label;
    } rows[] = {{&m_huePair, IdHue, IdHueEdit, "&Hue: "},
                {&m_saturationPair, IdSaturation, IdSaturationEdit, "&Saturation: "},
                {&m_lightnessPair, IdLightness, IdLightnessEdit, "&Lightness: "}};
    int y = 72;
    for (const auto& row : rows) {
        *row.pair =
            AddPair(row.slider, QRect(205, y + 9, 88, 14), row.edit, QRect(296, y + 9, 27, 12), -100, 100, 10, 10);
        AddLabel(QString::fromLatin1(row.label), QRect(205, y, 88, 8), &Slider(*row.pair));
        y += 26;
    }
}

CDlgHSL::~CDlgHSL() = default;

void CDlgHSL::InitControls() {
    SetSlider(m_huePair, m_hue);
    SetSlider(m_saturationPair, m_saturation);
    SetSlider(m_lightnessPair, m_lightness);
}

// Zeroes the public values as well as the sliders, so they stay 0 even if the dialog is then
// cancelled.
void CDlgHSL::OnReset() {
    m_hue = 0;
    m_saturation = 0;
    m_lightness = 0;
    InitControls();
}

void CDlgHSL::OnSliderMoved(size_t, int) {
    WriteBoxes();
    RequestPreview();
}

void CDlgHSL::ApplyOperation(LBitmap& bitmap) {
    // Percent of a full turn, truncated toward zero: -100..100 gives -360..360 degrees.
    m_operations.ChangeHue(bitmap, Slider(m_huePair).value() * 36 / 10);
    // Tenfold scale: positions -100..100 become -1000..1000, so 25 passes 250; the lightness line
    // below does the same.
    m_operations.ChangeSaturation(bitmap, Slider(m_saturationPair).value() * 10);
    m_operations.ChangeIntensity(bitmap, Slider(m_lightnessPair).value() * 10);
}

void CDlgHSL::accept() {
    m_hue = Slider(m_huePair).value();
    m_saturation = Slider(m_saturationPair).value();
    m_lightness = Slider(m_lightnessPair).value();
    CDlgImgAdjustBase::accept();
}
