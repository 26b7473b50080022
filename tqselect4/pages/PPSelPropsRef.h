#pragma once

#include "controls/DropDownList.h"
#include "pages/PPSelPropsBase.h"
#include "pages/SelOperatorGroup.h"

#include <QRadioButton>
#include <array>
#include <memory>
#include <optional>

// The criterion of a reference column: up to three records of the referenced set, picked
// from lists that show each record by its referenced column and are filled from the
// property database when they open; the first may be inverted, or the page finds the
// files without a reference.
class CPPSelPropsRef : public CPPSelPropsBase {
public:
    static constexpr uint32_t TemplateId = 14005;
    static constexpr uint32_t InteractiveId = 15022;
    static constexpr uint32_t EmptyId = 15029;
    static constexpr uint32_t ThisValueId = 14264;
    static constexpr uint32_t NotThisValueId = 14263;
    static constexpr std::array<uint32_t, 3> ListIds = {14046, 14047, 14048};
    static constexpr std::array<uint32_t, 4> Condition2Ids = {14255, 14256, 14257, 14258};
    static constexpr std::array<uint32_t, 4> Condition3Ids = {14259, 14260, 14261, 14262};

    explicit CPPSelPropsRef(QWidget* parent);
    ~CPPSelPropsRef() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    bool InitFromColumn(const CTQTable& set, const CTQTable::STQColumn& column, CTQWinEngine* engine) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // The list of condition 1 to 3.
    CDropDownList& List(size_t condition) { return m_lists[condition - 1]; }
    // Fills the list with every record of the referenced set, as opening it does.
    void FillList(size_t condition);
    CSelOperatorGroup& Operators(size_t condition) { return condition == 2 ? m_condition2 : m_condition3; }
    QCheckBox& EmptyBox() { return m_empty; }
    QRadioButton& ThisValue() { return m_thisValue; }
    QRadioButton& NotThisValue() { return m_notThisValue; }

protected:
    void RecordToControls() override;
    void ControlsToRecord() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    // The referenced column's text of the record; none when it cannot be read.
    std::optional<QString> CellText(uint32_t record, uint32_t& code) const;
    // Inside a catch block: the exception logged, its code answered.
    uint32_t LogCurrentException(int line) const;

    CTQWinEngine* m_engine = nullptr;
    QCheckBox m_empty;
    QRadioButton m_thisValue;
    QRadioButton m_notThisValue;
    QButtonGroup m_valueGroup;
    std::array<CDropDownList, 3> m_lists;
    CSelOperatorGroup m_condition2;
    CSelOperatorGroup m_condition3;
    std::array<int, 2> m_operators{};
    int m_notIndex = 0;
    int m_searchEmpty = 0;
};
