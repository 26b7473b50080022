#pragma once

#include "pages/PPSelPropsBase.h"
#include "pages/SelOperatorGroup.h"

#include <QLineEdit>
#include <array>
#include <memory>

// The criterion of a number or currency column: a value between two bounds, and two
// further ranges joined by "Or". Stored texts are read in the user's locale, converted
// by the column's type and shown back as the values stored.
class CPPSelPropsNum : public CPPSelPropsBase {
public:
    static constexpr uint32_t TemplateId = 14002;
    static constexpr uint32_t InteractiveId = 15021;
    static constexpr uint32_t TreatEmptyId = 14260;
    // From and to of conditions 1 to 3.
    static constexpr std::array<uint32_t, 6> EditIds = {14216, 14219, 14226, 14229, 14256, 14259};
    static constexpr std::array<uint32_t, 4> Condition2Ids = {14252, 14222, 14223, 14224};
    static constexpr std::array<uint32_t, 4> Condition3Ids = {14262, 14253, 14254, 14255};

    explicit CPPSelPropsNum(QWidget* parent);
    ~CPPSelPropsNum() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    QLineEdit& Edit(size_t index) { return m_edits[index]; }
    CSelOperatorGroup& Operators(size_t condition) { return condition == 2 ? m_condition2 : m_condition3; }
    QCheckBox& TreatEmptyBox() { return m_treatEmpty; }

protected:
    void RecordToControls() override;
    void ControlsToRecord() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::array<QLineEdit, 6> m_edits;
    CSelOperatorGroup m_condition2;
    CSelOperatorGroup m_condition3;
    QCheckBox m_treatEmpty;
    std::array<QString, 6> m_texts;
    std::array<int, 2> m_operators{};
    int m_emptyIsZero = 0;
};
