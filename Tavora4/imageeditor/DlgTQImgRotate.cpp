/*
 * Moves a turn angle, a canvas option and a fill colour between three widgets and m_values. The
 * constructor only builds and connects the widgets. OnInitDialog copies m_values into them, and
 * accept copies them back before the base class closes the dialog. Cancel goes to reject, which
 * leaves m_values alone, so a caller fills m_values before opening and reads it after OK.
 */
#include "imageeditor/DlgTQImgRotate.h"

#include "foundation/ColorButton.h"
#include "imageeditor/PlacedControl.h"
#include "imageeditor/TQImgFillColor.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>

CDlgTQImgRotate::CDlgTQImgRotate(QWidget* parent) : CDialogBase(TemplateId, parent) {
    setWindowTitle(u"Rotate"_qs);
    DialogLayout::SizeDialog(this, 186, 82);
    auto angle = std::make_unique<QDoubleSpinBox>();
    angle->setRange(-360.0, 360.0);
    angle->setDecimals(2);
    angle->setSingleStep(1.0);
    auto label = std::make_unique<QLabel>(u"&Angle (degrees):"_qs);
    // The buddy is set while angle still owns the spin box; once it is moved below, angle is null.
    label->setBuddy(angle.get());
    PlacedControl(this, std::move(label), -1, QRect(7, 9, 70, 8));
    m_angle = PlacedControl(this, std::move(angle), int32_t(IdAngle), QRect(80, 7, 50, 12));
    m_resize = PlacedControl(this, std::make_unique<QCheckBox>(u"&Resize canvas to fit"_qs), int32_t(IdResize),
                      QRect(7, 26, 120, 10));
    m_fill = PlacedControl(this, std::make_unique<CColorButton>(), int32_t(IdFill), QRect(7, 42, 70, 14));
    m_fill->setText(u"&Fill Color"_qs);
    connect(m_fill, &QPushButton::clicked, this, [this] { TQImgFillColor::Choose(*m_fill, this); });
    QPushButton* ok = PlacedControl(this, std::make_unique<QPushButton>(u"OK"_qs), int32_t(IdOk), QRect(129, 44, 50, 14));
    QPushButton* cancel =
        PlacedControl(this, std::make_unique<QPushButton>(u"Cancel"_qs), int32_t(IdCancel), QRect(129, 62, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgTQImgRotate::~CDlgTQImgRotate() = default;

void CDlgTQImgRotate::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // The record counts whole hundredths of a degree: 4550 shows as 45.50.
    m_angle->setValue(m_values.hundredths / 100.0);
    m_resize->setChecked(m_values.resize);
    m_fill->m_clrColor = m_values.fill;
}

void CDlgTQImgRotate::accept() {
    // Rounding matters here: 0.29 * 100.0 comes out just below 29, and a plain cast would store
    // 28.
    m_values = {int32_t(std::lround(m_angle->value() * 100.0)), m_resize->isChecked(), m_fill->m_clrColor};
    CDialogBase::accept();
}
