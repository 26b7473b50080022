#pragma once

#include "SelFileDateTime.h"
#include "builder/PPSelBase.h"
#include "controls/DatePicker.h"
#include "controls/SpinButtonCtrl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>

// The file date criterion: within a number of days, weeks, months or years of the
// original image's date (on either side or one), only older or only newer than it, or
// within an absolute range of dates.
class CPPSelDateTime : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 133;
    static constexpr uint32_t RelativeId = 1008;
    static constexpr uint32_t AbsoluteId = 1009;
    static constexpr uint32_t QualifiedId = 1023;
    static constexpr uint32_t OlderId = 1024;
    static constexpr uint32_t NewerId = 1025;
    static constexpr uint32_t CountEditId = 1010;
    static constexpr uint32_t CountSpinId = 1011;
    static constexpr uint32_t UnitId = 1018;
    static constexpr uint32_t DirectionId = 1017;
    static constexpr uint32_t StartId = 1019;
    static constexpr uint32_t EndId = 1020;
    static constexpr uint32_t RangeRefusal = 14005;

    explicit CPPSelDateTime(QWidget* parent);
    ~CPPSelDateTime() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    CSpinButtonCtrl& Count() { return m_count; }
    QComboBox& Unit() { return m_unit; }
    QComboBox& Direction() { return m_direction; }
    CDatePicker& Start() { return m_start; }
    CDatePicker& End() { return m_end; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void PlaceControls();
    // The user chose a unit: the count's range of that unit, at 1.
    void OnUnitChanged();
    void ShowCountRange(int unit);
    // The record's modes in the exchanged values, its unit, direction and dates in their
    // controls.
    void ShowRecord();
    // A date a calendar cannot hold shows the reset record's: a load writes over what its
    // reset showed.
    void ShowRecordControls(const SSelFileDateTime& record);
    // A reset record's unit, direction and dates.
    void ShowResetControls() override;

    SSelFileDateTime m_record;
    QLabel m_about;
    QRadioButton m_relative;
    QRadioButton m_qualified;
    CSpinButtonCtrl m_count;
    QComboBox m_unit;
    QComboBox m_direction;
    QRadioButton m_older;
    QRadioButton m_newer;
    QRadioButton m_absolute;
    QLabel m_startLabel;
    CDatePicker m_start;
    QLabel m_endLabel;
    CDatePicker m_end;
    QLabel m_daylight;
    QButtonGroup m_modeGroup;
    QButtonGroup m_qualificationGroup;
    int m_mode = 0;
    int m_qualification = 0;
};
