#pragma once

#include "DialogBase.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

namespace tqeditors {

// "Thesaurus Manager - Advanced Options": which bulk action to run on the thesaurus list
// and how letter case counts; the thesaurus dialog carries the action out.
class CDlgThesaurusManager : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20018;
    enum EAction { ActionSort = 0, ActionCleanUp = 1, ActionCapitalize = 2 };
    enum ECase { CaseSensitive = 0, CaseInsensitive = 1 };

    explicit CDlgThesaurusManager(QWidget* parent = nullptr);

    // The radio buttons show the members.
    void OnInitDialog() override;
    // The radio buttons go into the members.
    void accept() override;

    int m_nAction = ActionSort;
    int m_nCase = CaseSensitive;

    QRadioButton* ActionButton(int action) { return &m_actions[action]; }
    QRadioButton* CaseButton(int treatment) { return &m_cases[treatment]; }

private:
    void BuildControls();
    bool Exchange(bool save);

    QGroupBox m_caseBox;
    QRadioButton m_actions[3];
    QRadioButton m_cases[2];
    QButtonGroup m_actionGroup;
    QButtonGroup m_caseGroup;
    QPushButton m_ok;
    QPushButton m_cancel;
};

} // namespace tqeditors
