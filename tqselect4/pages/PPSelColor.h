#pragma once

#include "SelColor.h"
#include "builder/PPSelBase.h"
#include "controls/BtnModeSelector.h"
#include "controls/ColorDisplay.h"
#include "controls/ColorPicker.h"
#include "controls/ColorSel.h"
#include "controls/SliderBtn.h"
#include "controls/SpinButtonCtrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>
#include <memory>

// The sketch criterion: the colours an image should show, painted either where they lie
// on a 20 x 20 grid or as an overall composition on a bar of 20 segments, and a tolerance.
// The current colour comes from a spectrum or from red, green, blue or hue, saturation,
// value numbers, and each triple follows the other.
class CPPSelColor : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 139;
    static constexpr uint32_t InteractiveId = 15028;
    static constexpr uint32_t DistributionId = 1101;
    static constexpr uint32_t OverallId = 1100;
    static constexpr uint32_t GridId = 1107;
    static constexpr uint32_t BarId = 1106;
    static constexpr uint32_t ResetId = 1109;
    static constexpr uint32_t BrushId = 6012;
    static constexpr uint32_t PickerId = 1113;
    static constexpr uint32_t SwatchId = 1115;
    static constexpr uint32_t ToleranceId = 1105;
    static constexpr uint32_t ToleranceLabelId = 1116;
    // The numbers in the order red, green, blue, hue, saturation, value.
    enum ENumber { Red, Green, Blue, Hue, Saturation, Value, NumberCount };
    static constexpr std::array<uint32_t, NumberCount> EditIds{14040, 14043, 14049, 14053, 14056, 14059};
    static constexpr std::array<uint32_t, NumberCount> SpinIds{14041, 14045, 14051, 14054, 14057, 14060};
    static constexpr std::array<uint32_t, NumberCount> BarIds{14042, 14047, 14052, 14055, 14058, 14061};

    explicit CPPSelColor(QWidget* parent);
    ~CPPSelColor() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, the ranges and start positions, the colour controls, then the defaults.
    void OnInitDialog() override;

    // A colour from the spectrum: the controls take it, then the numbers follow.
    void OnColorPicked(COLORREF color);

    CSpinButtonCtrl& Spin(ENumber number) { return m_numbers[number]->spin; }
    CSliderBtn& Bar(ENumber number) { return m_numbers[number]->bar; }
    CColorDisplay& SegmentGrid() { return m_grid; }
    CColorDisplay& PercentageBar() { return m_bar; }
    CColorPicker& Picker() { return m_picker; }
    CColorSel& Swatch() { return m_swatch; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    struct SNumber {
        CSpinButtonCtrl spin;
        CSliderBtn bar;
        QLabel label;
        SNumber(uint32_t editId, uint32_t spinId, uint32_t barId, const QString& text);
    };

    void PlaceControls();
    // The colour controls over their places, with the places' ids.
    void PlaceColorControls();
    void ConnectNumbers();
    // The current colour from the red, green and blue numbers; hue, saturation and value
    // follow.
    void UpdateFromRGB();
    // The current colour from hue, saturation and value; the red, green and blue numbers
    // follow, their bars stay.
    void UpdateFromHSV();
    void SetCurrentColor(COLORREF color);
    void OnNumberEdited(ENumber number);
    void ShowMode(int32_t mode);

    SSelColor m_record;
    QCheckBox m_interactiveBox;
    QRadioButton m_distribution;
    QRadioButton m_overall;
    QLabel m_gridPlace;
    QLabel m_barPlace;
    QPushButton m_reset;
    CBtnModeSelector m_brush;
    QLabel m_pickerPlace;
    QLabel m_swatchLabel;
    QLabel m_swatchPlace;
    std::array<std::unique_ptr<SNumber>, NumberCount> m_numbers;
    QLabel m_toleranceLabel;
    QSlider m_tolerance;
    QButtonGroup m_modeGroup;
    CColorDisplay m_grid;
    CColorDisplay m_bar;
    CColorPicker m_picker;
    CColorSel m_swatch;
    int m_interactive = 0;
    bool m_updating = false;
};
