#pragma once

#include "TQWinDefs.h"
#include "imageeditor/DlgImgAdjustBase.h"

#include <QColor>
#include <functional>

class CColorButton;
class QComboBox;
class QLabel;

// "Red Eye Removal": previews the correction of a selection's red eyes, the selection's
// copy above and the result below, by one of two plane replacements or by a replacement
// colour with a threshold and a lightness. The caller sets the values before the dialog
// runs and reads them after OK.
class CDlgTQImgRedEye : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 6340;
    enum : uint32_t {
        IdThreshold = 3075, IdLightness = 3077, IdThresholdValue = 8069, IdLightnessValue = 8070, IdMode = 8071,
        IdColor = 1061,
    };
    // The unchanged selection above the result.
    static constexpr uint32_t Layout = 2;
    // Asks for a colour starting at the current one; an invalid colour when cancelled.
    using ColorChooser = std::function<QColor(const QColor& current, QWidget* parent)>;

    // The bitmap (the selection's copy) is the preview's source; it is not owned and never
    // changed.
    explicit CDlgTQImgRedEye(const LBitmap& bitmap, QWidget* parent = nullptr);
    ~CDlgTQImgRedEye() override;

    // The chooser the colour button opens; by default the colour dialog, any colour allowed.
    void SetColorChooser(ColorChooser chooser) { m_chooser = std::move(chooser); }
    void accept() override;

    int m_mode = 0;
    int m_threshold = 0;
    int m_lightness = 0;
    COLORREF m_color = 0;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void InitControls() override;
    // The reset button has no action of its own.
    void OnReset() override {}
    uint32_t PreviewLayout() const override { return Layout; }

private:
    QSlider& AddSlider(uint32_t id, QLabel*& value, uint32_t valueId, int y, int minimum, int maximum, int tick);
    void OnColorButton();

    QComboBox* m_modeBox;
    QSlider* m_thresholdSlider;
    QSlider* m_lightnessSlider;
    QLabel* m_thresholdValue = nullptr;
    QLabel* m_lightnessValue = nullptr;
    CColorButton* m_colorButton;
    ColorChooser m_chooser;
};
