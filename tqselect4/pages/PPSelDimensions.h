#pragma once

#include "SelDimensions.h"
#include "builder/PPSelBase.h"
#include "controls/SliderBtn.h"
#include "controls/SpinButtonCtrl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <memory>

// The dimensions criterion: width and height within a deviation in percent of the
// original image's, or within absolute ranges; and the orientation. Each number is an
// edit with its arrows and a value bar under it.
class CPPSelDimensions : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 135;
    static constexpr uint32_t RelativeId = 1031;
    static constexpr uint32_t AbsoluteId = 1032;
    static constexpr uint32_t AxesId = 1029;
    static constexpr uint32_t AnyOrientationId = 1027;
    static constexpr uint32_t SameOrientationId = 1035;
    static constexpr uint32_t LandscapeId = 1026;
    static constexpr uint32_t PortraitId = 1028;
    static constexpr uint32_t RangeRefusal = 14000;

    // One number: its edit, arrows and bar ids.
    enum ENumber { Deviation, MinWidth, MaxWidth, MinHeight, MaxHeight, NumberCount };
    struct SIds {
        uint32_t edit;
        uint32_t spin;
        uint32_t bar;
    };
    static constexpr std::array<SIds, NumberCount> Ids{
        {{1030, 1038, 1049}, {1033, 1036, 1041}, {1034, 1037, 1045}, {1021, 1022, 1042}, {1023, 1024, 1047}}};

    explicit CPPSelDimensions(QWidget* parent);
    ~CPPSelDimensions() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    CSpinButtonCtrl& Spin(ENumber number) { return m_numbers[number].spin; }
    CSliderBtn& Bar(ENumber number) { return m_numbers[number].bar; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    struct SNumber {
        CSpinButtonCtrl spin;
        CSliderBtn bar;
        explicit SNumber(const SIds& ids);
    };

    void PlaceControls();
    // The record's numbers in the arrows and bars, with their ranges.
    void ShowNumbers(const SSelDimensions& record);
    // A reset record's numbers.
    void ShowResetControls() override;
    // A range whose To is below its From is refused with the From edit to correct.
    void CheckRange(CDataExchange& dx, ENumber from, ENumber to);

    SSelDimensions m_record;
    QRadioButton m_relative;
    QLabel m_axesLabel;
    QComboBox m_axes;
    QLabel m_plusMinus;
    QLabel m_percent;
    QRadioButton m_absolute;
    QGroupBox m_horizontal;
    QGroupBox m_vertical;
    std::array<QLabel, 4> m_rangeLabels;
    QGroupBox m_orientationBox;
    QRadioButton m_anyOrientation;
    QRadioButton m_sameOrientation;
    QRadioButton m_landscape;
    QRadioButton m_portrait;
    std::array<SNumber, NumberCount> m_numbers;
    QButtonGroup m_modeGroup;
    QButtonGroup m_orientationGroup;
    int m_mode = 0;
    int m_orientation = 0;
    int m_axesIndex = 0;
};
