#pragma once

#include "controls/DatePicker.h"
#include "pages/PPSelPropsBase.h"
#include "pages/SelOperatorGroup.h"

#include <array>
#include <optional>

// What the date and the time pages share: a range of two pickers and two further ranges
// joined by "Or"; an empty picker leaves its bound open.
class CPPSelPropsPickers : public CPPSelPropsBase {
public:
    struct SLayout {
        uint32_t templateId;
        uint32_t interactiveId;
        // From and to of conditions 1 to 3.
        std::array<uint32_t, 6> pickerIds;
        std::array<uint32_t, 4> condition2Ids;
        std::array<uint32_t, 4> condition3Ids;
        CDatePicker::EKind kind;
    };

    CPPSelPropsPickers(const SLayout& layout, QWidget* parent);
    ~CPPSelPropsPickers() override;

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    CDatePicker& Picker(size_t index) { return m_pickers[index]; }
    CSelOperatorGroup& Operators(size_t condition) { return condition == 2 ? m_condition2 : m_condition3; }

protected:
    // The radio index of a further condition's stored operator, and back.
    virtual int IndexOf(int32_t op) const = 0;
    virtual int32_t OperatorOf(int index) const = 0;

    void RecordToControls() override;
    void ControlsToRecord() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::optional<double> ValueOf(const CTQProperty& value) const;
    void SetValue(CTQProperty& value, std::optional<double> oleDate) const;

    SLayout m_layout;
    std::array<CDatePicker, 6> m_pickers;
    CSelOperatorGroup m_condition2;
    CSelOperatorGroup m_condition3;
    // OLE dates of the pickers, none for an empty one.
    std::array<std::optional<double>, 6> m_values;
    std::array<int, 2> m_operators{};
};
