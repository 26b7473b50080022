#pragma once

#include "SelLimits.h"
#include "builder/PPSelBase.h"
#include "controls/SliderBtn.h"
#include "controls/SpinButtonCtrl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>

// The result set options: at least a number of matches or only matches above a
// similarity, at most a number of matches, binary-identical files only, originals without
// matches hidden, property criteria combined with Or, and which match modules run first.
// Each number is an edit with its arrows and a value bar kept in step.
class CPPSelLimits : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 138;
    static constexpr uint32_t SameChecksumId = 14025;
    static constexpr uint32_t LimitsGroupId = 14026;
    static constexpr uint32_t MinimumModeId = 14022;
    static constexpr uint32_t MinimumEditId = 14006;
    static constexpr uint32_t MinimumSpinId = 14008;
    static constexpr uint32_t MinimumBarId = 14010;
    static constexpr uint32_t SimilarityModeId = 14021;
    static constexpr uint32_t SimilarityEditId = 14018;
    static constexpr uint32_t SimilaritySpinId = 14019;
    static constexpr uint32_t SimilarityBarId = 14020;
    static constexpr uint32_t MaximumLabelId = 14027;
    static constexpr uint32_t MaximumEditId = 14013;
    static constexpr uint32_t MaximumSpinId = 14015;
    static constexpr uint32_t MaximumBarId = 14017;
    static constexpr uint32_t HideOriginalsId = 14039;
    static constexpr uint32_t CombineOrId = 14028;
    static constexpr uint32_t BuiltInFirstId = 14400;
    static constexpr uint32_t PlugInsFirstId = 14401;

    explicit CPPSelLimits(QWidget* parent);
    ~CPPSelLimits() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, then the defaults.
    void OnInitDialog() override;

    CSpinButtonCtrl& Spin(uint32_t spinId);
    CSliderBtn& Bar(uint32_t barId);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // One number: its edit with arrows and its bar.
    struct SNumber {
        CSpinButtonCtrl spin;
        CSliderBtn bar;
        SNumber(uint32_t editId, uint32_t spinId, uint32_t barId);
    };

    void PlaceControls();
    // Spin and bar at a range and position.
    static void SetNumber(SNumber& number, int32_t lower, int32_t upper, int32_t position);

    SSelLimits m_record;
    QCheckBox m_sameChecksum;
    QGroupBox m_limitsGroup;
    QRadioButton m_minimumMode;
    SNumber m_minimum;
    QRadioButton m_similarityMode;
    SNumber m_similarity;
    QLabel m_percent;
    QLabel m_maximumLabel;
    SNumber m_maximum;
    QCheckBox m_hideOriginals;
    QCheckBox m_combineOr;
    QGroupBox m_orderGroup;
    QRadioButton m_builtInFirst;
    QRadioButton m_plugInsFirst;
    QButtonGroup m_modeGroup;
    QButtonGroup m_orderGroupButtons;
    int m_mode = 0;
    int m_hide = 0;
    int m_order = 0;
};
