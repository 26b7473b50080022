/*
 * Lets the user tune a red eye correction whose settings travel through the dialog's public
 * members. InitControls copies them into the controls, and ApplyOperation reads mode, threshold
 * and lightness from the controls for each preview. Those three return to the members only in
 * accept, whereas the colour is stored as soon as it is chosen.
 */
#include "imageeditor/DlgTQImgRedEye.h"

#include "DialogLayout.h"
#include "foundation/ColorButton.h"
#include "imageeditor/TQImgRedEye.h"

#include <QColorDialog>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

// A COLORREF keeps red in its lowest byte, so 0x0000FF becomes a QColor with red 255.
QColor ToColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Wrapped because getColor has further default parameters, which a std::function of two arguments
// couldn't supply.
QColor ChooseFromDialog(const QColor& current, QWidget* parent) { return QColorDialog::getColor(current, parent); }

} // namespace

CDlgTQImgRedEye::CDlgTQImgRedEye(const LBitmap& bitmap, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Red Eye Removal"_qs, bitmap, false, parent), m_modeBox(new QComboBox),
      m_colorButton(new CColorButton), m_chooser(ChooseFromDialog) {
    AddLabel(u"Processing &Mode: "_qs, QRect(205, 7, 118, 8), m_modeBox);
    m_modeBox->addItems({u"Auto 1"_qs, u"Auto 2"_qs, u"Manual"_qs});
    DialogLayout::PlaceControl(this, m_modeBox, int32_t(IdMode), QRect(205, 17, 118, 60));
    // A change of the mode shows at the next preview, like any other change.
    connect(m_modeBox, &QComboBox::currentIndexChanged, this, [this] { RequestPreview(); });
    // Each slider is created before its label, which is handed the slider pointer.
    m_thresholdSlider = &AddSlider(IdThreshold, m_thresholdValue, IdThresholdValue, 36, 0, 255, 25);
    AddLabel(u"&Threshold: "_qs, QRect(205, 36, 88, 8), m_thresholdSlider);
    m_lightnessSlider = &AddSlider(IdLightness, m_lightnessValue, IdLightnessValue, 64, -100, 100, 20);
    AddLabel(u"&Lightness: "_qs, QRect(205, 64, 88, 8), m_lightnessSlider);
    m_colorButton->setText(u"Choose C&olor..."_qs);
    DialogLayout::PlaceControl(this, m_colorButton, int32_t(IdColor), QRect(205, 96, 118, 16));
    connect(m_colorButton, &QPushButton::clicked, this, &CDlgTQImgRedEye::OnColorButton);
}

CDlgTQImgRedEye::~CDlgTQImgRedEye() = default;

// Creates the slider and, through the reference parameter, the label showing its number. For y =
// 36 the slider sits at 45 and the number at 47.
QSlider& CDlgTQImgRedEye::AddSlider(uint32_t id, QLabel*& value, uint32_t valueId, int y, int minimum, int maximum,
                                    int tick) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setTickInterval(tick);
    slider->setTickPosition(QSlider::TicksBelow);
    DialogLayout::PlaceControl(this, slider, int32_t(id), QRect(205, y + 9, 88, 14));
    value = new QLabel;
    DialogLayout::PlaceControl(this, value, int32_t(valueId), QRect(296, y + 11, 27, 8));
    QLabel* shown = value;
    connect(slider, &QSlider::valueChanged, this, [this, shown](int position) {
        shown->setText(QString::number(position));
        RequestPreview();
    });
    return *slider;
}

void CDlgTQImgRedEye::InitControls() {
    // Keeps an unknown mode within the list: 7 selects Manual, the last entry, and -1 selects Auto
    // 1.
    m_modeBox->setCurrentIndex(std::clamp(m_mode, 0, m_modeBox->count() - 1));
    // The slider limits the value to its own range, so a threshold of 300 becomes 255. The number
    // labels are therefore filled from the sliders, not from the members.
    m_thresholdSlider->setValue(m_threshold);
    m_lightnessSlider->setValue(m_lightness);
    // Written also when the value is the slider's own and no change is signalled.
    m_thresholdValue->setText(QString::number(m_thresholdSlider->value()));
    m_lightnessValue->setText(QString::number(m_lightnessSlider->value()));
    m_colorButton->m_clrColor = m_color;
    m_colorButton->update();
}

void CDlgTQImgRedEye::OnColorButton() {
    const QColor chosen = m_chooser(ToColor(m_color), this);
    // A cancelled choice leaves the colour, the button and the preview as they were.
    if (!chosen.isValid())
        return;
    m_color = RGB(chosen.red(), chosen.green(), chosen.blue());
    m_colorButton->m_clrColor = m_color;
    m_colorButton->update();
    // The slider and mode handlers don't cover the colour, so the preview is requested here.
    RequestPreview();
}

void CDlgTQImgRedEye::ApplyOperation(LBitmap& bitmap) {
    // The colour comes from the member because OnColorButton keeps it current; the other settings
    // are still only in the controls.
    TQImgRedEye::Apply(bitmap, {m_color, m_thresholdSlider->value(), m_lightnessSlider->value(),
                                m_modeBox->currentIndex()});
}

// The members are written before the base class runs its own accept. They receive the limited
// values, so a threshold that came in as 300 goes back as 255.
void CDlgTQImgRedEye::accept() {
    m_mode = m_modeBox->currentIndex();
    m_threshold = m_thresholdSlider->value();
    m_lightness = m_lightnessSlider->value();
    CDlgImgAdjustBase::accept();
}
