#pragma once

#include "DialogBase.h"
#include "imageeditor/ITQImgCommandDialogs.h"

class CColorButton;
class QCheckBox;
class QDoubleSpinBox;

// "Rotate": the angle in degrees with hundredths (clockwise), whether the canvas grows to
// hold the whole turned image, and the colour of the corners the turn leaves empty.
class CDlgTQImgRotate : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 5090;
    enum : uint32_t { IdOk = 1, IdCancel = 2, IdAngle = 3090, IdResize = 3091, IdFill = 3092 };

    explicit CDlgTQImgRotate(QWidget* parent = nullptr);
    ~CDlgTQImgRotate() override;

    // Shown when the dialog opens; after OK the values chosen.
    ITQImgCommandDialogs::SRotate m_values{0, false, 0xFFFFFF};

    void OnInitDialog() override;
    void accept() override;

    QDoubleSpinBox& Angle() { return *m_angle; }
    QCheckBox& Resize() { return *m_resize; }
    CColorButton& Fill() { return *m_fill; }

private:
    QDoubleSpinBox* m_angle;
    QCheckBox* m_resize;
    CColorButton* m_fill;
};
