/*
 * Offers three exclusive radio buttons and reports the checked one by its EChoice value, run
 * either by exec or by an installed runner.
 */
#include "thumbs/DlgReadOnlyToggle.h"

#include <utility>

namespace {

CDlgReadOnlyToggle::Runner& CurrentRunner() {
    static CDlgReadOnlyToggle::Runner runner;
    return runner;
}

} // namespace

// Hands back the previous runner so that it can be restored; an empty one means exec.
CDlgReadOnlyToggle::Runner CDlgReadOnlyToggle::SetRunner(Runner runner) {
    return std::exchange(CurrentRunner(), std::move(runner));
}

CDlgReadOnlyToggle::CDlgReadOnlyToggle(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_toggle(u"&Toggle read-only flag"_qs, this),
      m_writable(u"Make files &writable "_qs, this), m_readOnly(u"Make files &read-only "_qs, this),
      m_ok(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), m_layout(this) {
    setWindowTitle(u"Read-Only Toggle"_qs);
    // The EChoice value serves as both the index into m_buttons and the group id that GetChoice
    // returns, so the enum and the array must keep the same order.
    for (int choice = ChoiceToggle; choice <= ChoiceReadOnly; ++choice) {
        m_choices.addButton(m_buttons[choice], choice);
        m_layout.addWidget(m_buttons[choice]);
    }
    m_layout.addWidget(&m_ok);
    m_toggle.setChecked(true);
    connect(&m_ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&m_ok, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// A value outside the enum is ignored and the earlier choice stays.
void CDlgReadOnlyToggle::SetChoice(int choice) {
    if (choice >= ChoiceToggle && choice <= ChoiceReadOnly)
        m_buttons[choice]->setChecked(true);
}

int CDlgReadOnlyToggle::Run() {
    const Runner& runner = CurrentRunner();
    return runner ? runner(*this) : exec();
}
