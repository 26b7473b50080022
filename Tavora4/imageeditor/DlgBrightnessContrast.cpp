/*
 * Lets the user set brightness, contrast and gamma with paired sliders and edits, and applies them
 * to a bitmap through the given tone operations. The members hold the last known positions:
 * InitControls copies them to the controls, and slider moves and typed values update them.
 * ApplyOperation reads the controls themselves, and accept stores the final state.
 */
#include "imageeditor/DlgBrightnessContrast.h"

#include "DialogLayout.h"

#include <QCheckBox>
#include <QLocale>
#include <QSlider>
#include <algorithm>
#include <cmath>

CDlgBrightnessContrast::CDlgBrightnessContrast(const LBitmap& bitmap, ITQImgToneOps& operations, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Brightness, Contrast, and Gamma"_qs, bitmap, true, parent),
      m_operations(operations), m_histogramCheck(new QCheckBox(u"&Histogram based"_qs)) {
    // The index returned by AddPair identifies the pair in the slider and edit handlers below.
    m_brightnessPair = AddPair(IdBrightness, QRect(205, 81, 88, 14), IdBrightnessEdit, QRect(296, 81, 27, 12), -100,
                               100, 10, 10);
    m_contrastPair =
        AddPair(IdContrast, QRect(205, 107, 88, 14), IdContrastEdit, QRect(296, 107, 27, 12), -100, 100, 10, 10);
    // Gamma runs in hundredths: the range 1 to 1000 is shown as 0.01 to 10.00, and 100 is the
    // neutral 1.00.
    m_gammaPair = AddPair(IdGamma, QRect(205, 133, 88, 14), IdGammaEdit, QRect(296, 133, 27, 12), 1, 1000, 100, 100,
                          FormatGamma, ParseGamma);
    AddLabel(u"&Brightness: "_qs, QRect(205, 72, 88, 8), &Slider(m_brightnessPair));
    AddLabel(u"C&ontrast: "_qs, QRect(205, 98, 88, 8), &Slider(m_contrastPair));
    AddLabel(u"&Gamma: "_qs, QRect(205, 124, 88, 8), &Slider(m_gammaPair));
    DialogLayout::PlaceControl(this, m_histogramCheck, IdHistogramBased, QRect(205, 154, 118, 10));
    // The clicked signal comes from the user's action and not from setChecked, so InitControls
    // requests no preview through it.
    connect(m_histogramCheck, &QCheckBox::clicked, this, [this] { RequestPreview(); });
}

CDlgBrightnessContrast::~CDlgBrightnessContrast() = default;

std::optional<int> CDlgBrightnessContrast::ParseGamma(const QString& text) {
    bool ok = false;
    // The user's locale is tried first, then the C locale with its decimal point. Where the comma
    // is the decimal sign, "1,50" gives 150.
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Infinity and NaN can parse as numbers; NaN would pass the clamp, and its conversion to int
    // is undefined.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The small allowance keeps a typed hundredth such as 0.29 from truncating to 28.
    return int(std::clamp(value * 100.0 + 1e-6, 1.0, 1000.0));
}

QString CDlgBrightnessContrast::FormatGamma(int gamma) { return QLocale().toString(gamma / 100.0, 'f', 2); }

// An index that is neither brightness nor contrast is taken as gamma.
int* CDlgBrightnessContrast::ValueOf(size_t index) {
    if (index == m_brightnessPair)
        return &m_brightness;
    if (index == m_contrastPair)
        return &m_contrast;
    return &m_gamma;
}

void CDlgBrightnessContrast::InitControls() {
    SetSlider(m_brightnessPair, m_brightness);
    SetSlider(m_contrastPair, m_contrast);
    SetSlider(m_gammaPair, m_gamma);
    m_histogramCheck->setChecked(m_histogramContrast != 0);
}

void CDlgBrightnessContrast::OnSliderMoved(size_t index, int value) {
    int* stored = ValueOf(index);
    // A position equal to the stored one is no move, and the base class does not hear of it.
    if (*stored == value)
        return;
    *stored = value;
    CDlgImgAdjustBase::OnSliderMoved(index, value);
}

// The last position seen is the typed one too, so that moving the slider back to where it
// was before the typing still counts as a move.
void CDlgBrightnessContrast::OnEditApplied(size_t index, int value) { *ValueOf(index) = value; }

void CDlgBrightnessContrast::OnReset() {
    m_brightness = 0;
    m_contrast = 0;
    m_gamma = 100;
    m_histogramContrast = 0;
    // The members are reset first, so a slider report caused by InitControls finds its value
    // already stored.
    InitControls();
}

void CDlgBrightnessContrast::ApplyOperation(LBitmap& bitmap) {
    // Contrast and brightness are scaled by ten, so -100 to 100 becomes -1000 to 1000 and a slider
    // at 25 passes 250. Gamma goes on unscaled in its hundredths. Each operation works on the
    // result of the one before, so changing their order can change the picture.
    const int contrast = Slider(m_contrastPair).value() * 10;
    if (m_histogramCheck->isChecked())
        m_operations.HistoContrast(bitmap, contrast);
    else
        m_operations.ChangeContrast(bitmap, contrast);
    m_operations.ChangeIntensity(bitmap, Slider(m_brightnessPair).value() * 10);
    m_operations.GammaCorrect(bitmap, unsigned(Slider(m_gammaPair).value()));
}

void CDlgBrightnessContrast::accept() {
    // The state is stored before the base class ends the dialog. Apart from OnReset, this is where
    // the check box reaches its member.
    m_brightness = Slider(m_brightnessPair).value();
    m_contrast = Slider(m_contrastPair).value();
    m_gamma = Slider(m_gammaPair).value();
    m_histogramContrast = m_histogramCheck->isChecked() ? 1 : 0;
    CDlgImgAdjustBase::accept();
}
