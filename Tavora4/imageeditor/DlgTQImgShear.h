#pragma once

#include "imageeditor/DlgImgAdjustBase.h"

class CColorButton;
class QRadioButton;

// "Shear": slants the image by an angle of -45..45 degrees, horizontally or vertically,
// the corners left empty taking the fill colour. The preview shows the slanted result;
// OK shears the bitmap itself.
class CDlgTQImgShear : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 5091;
    enum : uint32_t { IdAngle = 3093, IdAngleEdit = 3094, IdHorizontal = 3095, IdVertical = 3096, IdFill = 3097 };

    // The bitmap is the preview's source and what OK shears; it is not owned.
    explicit CDlgTQImgShear(LBitmap& bitmap, QWidget* parent = nullptr);
    ~CDlgTQImgShear() override;

    // Shown when the dialog opens; after OK the values chosen.
    int m_angle = 0;
    bool m_horizontal = true;
    uint32_t m_fill = 0xFFFFFF;

    // The kit result of the shear OK made; 101 until then.
    int Result() const { return m_result; }
    QRadioButton& Vertical() { return *m_vertical; }
    CColorButton& Fill() { return *m_fillButton; }

    void accept() override;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void InitControls() override;
    void OnReset() override;
    uint32_t PreviewLayout() const override { return CTQPreview::LayoutResultOnly; }

private:
    LBitmap& m_bitmap;
    size_t m_anglePair;
    QRadioButton* m_horizontalButton;
    QRadioButton* m_vertical;
    CColorButton* m_fillButton;
    int m_result = 101;
};
