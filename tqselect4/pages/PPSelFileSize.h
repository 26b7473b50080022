#pragma once

#include "SelFileSize.h"
#include "builder/PPSelBase.h"
#include "controls/SliderBtn.h"
#include "controls/SpinButtonCtrl.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

// The file size criterion: within a deviation in percent of the original image's size,
// or between two sizes in kilobytes. Each number has a value bar under its edit.
class CPPSelFileSize : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 132;
    static constexpr uint32_t RelativeId = 1051;
    static constexpr uint32_t AbsoluteId = 1052;
    static constexpr uint32_t DeviationEditId = 1044;
    static constexpr uint32_t DeviationSpinId = 1046;
    static constexpr uint32_t DeviationBarId = 1048;
    static constexpr uint32_t MinimumEditId = 1054;
    static constexpr uint32_t MinimumBarId = 1056;
    static constexpr uint32_t MaximumEditId = 1014;
    static constexpr uint32_t MaximumBarId = 1058;
    static constexpr uint32_t RangeRefusal = 14001;

    explicit CPPSelFileSize(QWidget* parent);
    ~CPPSelFileSize() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    CSliderBtn& Bar(uint32_t barId);
    CSpinButtonCtrl& DeviationSpin() { return m_deviation; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void PlaceControls();
    // The record's numbers in the edits, the arrows and the bars.
    void ShowNumbers(const SSelFileSize& record);
    // A reset record's numbers.
    void ShowResetControls() override;

    SSelFileSize m_record;
    QRadioButton m_relative;
    QLabel m_plusMinus;
    CSpinButtonCtrl m_deviation;
    CSliderBtn m_deviationBar;
    QLabel m_percentOf;
    QRadioButton m_absolute;
    QLabel m_between;
    QLineEdit m_minimum;
    CSliderBtn m_minimumBar;
    QLabel m_and;
    QLineEdit m_maximum;
    CSliderBtn m_maximumBar;
    QLabel m_kilobytes;
    QButtonGroup m_modeGroup;
    int m_mode = 0;
};
