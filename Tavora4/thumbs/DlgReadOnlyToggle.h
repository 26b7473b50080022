#pragma once

#include "DialogBase.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

// "Read-Only Toggle": asks whether the selected files flip their read-only state, all
// become writable or all become read-only.
class CDlgReadOnlyToggle : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6372;
    enum EChoice : int { ChoiceToggle = 0, ChoiceWritable = 1, ChoiceReadOnly = 2 };

    // Runs the dialog and gives its result; the default shows it modally. Tests install
    // their own to choose.
    using Runner = std::function<int(CDlgReadOnlyToggle& dialog)>;
    static Runner SetRunner(Runner runner);

    explicit CDlgReadOnlyToggle(QWidget* parent);

    int Run();
    int GetChoice() const { return m_choices.checkedId(); }
    void SetChoice(int choice);
    QRadioButton& Choice(int choice) { return *m_buttons[choice]; }

private:
    QRadioButton m_toggle;
    QRadioButton m_writable;
    QRadioButton m_readOnly;
    QRadioButton* m_buttons[3] = {&m_toggle, &m_writable, &m_readOnly};
    QButtonGroup m_choices;
    QDialogButtonBox m_ok;
    QVBoxLayout m_layout;
};
