/*
 * Slants a bitmap by the angle, direction and fill colour held in the controls. ApplyOperation
 * shears the bitmap it is handed from the current control values, for the preview, while accept
 * shears the caller's own bitmap and keeps the return value for Result. The public members only
 * seed the controls in InitControls and take the chosen values back on OK.
 */
#include "imageeditor/DlgTQImgShear.h"

#include "LBitmapShear.h"
#include "foundation/ColorButton.h"
#include "imageeditor/PlacedControl.h"
#include "imageeditor/TQImgFillColor.h"

#include <QRadioButton>
#include <QSlider>

CDlgTQImgShear::CDlgTQImgShear(LBitmap& bitmap, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Shear"_qs, bitmap, false, parent), m_bitmap(bitmap) {
    m_anglePair = AddPair(IdAngle, QRect(205, 16, 88, 14), IdAngleEdit, QRect(296, 16, 27, 12), -45, 45, 5, 5);
    AddLabel(u"&Angle: "_qs, QRect(205, 7, 88, 8), &Slider(m_anglePair));
    m_horizontalButton = PlacedControl(this, std::make_unique<QRadioButton>(u"&Horizontal"_qs),
                                       int32_t(IdHorizontal), QRect(205, 40, 118, 10));
    m_vertical = PlacedControl(this, std::make_unique<QRadioButton>(u"&Vertical"_qs), int32_t(IdVertical),
                               QRect(205, 54, 118, 10));
    m_fillButton = PlacedControl(this, std::make_unique<CColorButton>(), int32_t(IdFill), QRect(205, 72, 70, 14));
    m_fillButton->setText(u"&Fill Color"_qs);
    // The two radio buttons exclude each other, so this one toggles on each change of direction
    // and the other needs no connection.
    connect(m_vertical, &QRadioButton::toggled, this, [this] { RequestPreview(); });
    connect(m_fillButton, &QPushButton::clicked, this, [this] {
        TQImgFillColor::Choose(*m_fillButton, this);
        RequestPreview();
    });
}

CDlgTQImgShear::~CDlgTQImgShear() = default;

void CDlgTQImgShear::InitControls() {
    SetSlider(m_anglePair, m_angle);
    (m_horizontal ? m_horizontalButton : m_vertical)->setChecked(true);
    m_fillButton->m_clrColor = m_fill;
}

void CDlgTQImgShear::OnReset() {
    // The fill colour is left as chosen.
    SetSlider(m_anglePair, 0);
    m_horizontalButton->setChecked(true);
}

void CDlgTQImgShear::ApplyOperation(LBitmap& bitmap) {
    // Whole degrees are passed on as hundredths: -45 becomes -4500.
    LBitmapShear::Shear(bitmap, Slider(m_anglePair).value() * 100, !m_vertical->isChecked(), m_fillButton->m_clrColor);
}

void CDlgTQImgShear::accept() {
    m_angle = Slider(m_anglePair).value();
    m_horizontal = !m_vertical->isChecked();
    m_fill = m_fillButton->m_clrColor;
    // The dialog closes whatever the shear returns, so a caller has to look at Result.
    m_result = LBitmapShear::Shear(m_bitmap, m_angle * 100, m_horizontal, m_fill);
    CDlgImgAdjustBase::accept();
}
