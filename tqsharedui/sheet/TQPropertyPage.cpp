/*
 * Holds the state of one property page and the default answers to its sheet's questions, which let
 * each step go ahead; a new caption or modified flag is passed on to the sheet when there is one.
 */
#include "TQPropertyPage.h"

#include "TQPropertySheet.h"

TQPropertyPage::TQPropertyPage(uint32_t templateId, const QString& caption)
    : m_templateId(templateId), m_caption(caption) {}

// Runs while the sheet's guarded pointer still finds the page, so its tab goes too.
TQPropertyPage::~TQPropertyPage() {
    if (m_sheet)
        m_sheet->RemovePage(this);
}

void TQPropertyPage::SetCaption(const QString& caption) {
    m_caption = caption;
    if (m_sheet)
        m_sheet->ShowMode();
}

bool TQPropertyPage::OnInitDialog() { return true; }
bool TQPropertyPage::OnSetActive() { return true; }
bool TQPropertyPage::OnKillActive() { return true; }
void TQPropertyPage::OnOK() {}
void TQPropertyPage::OnCancel() {}

bool TQPropertyPage::OnApply() {
    OnOK();
    return true;
}

int32_t TQPropertyPage::OnWizardBack() { return 0; }
int32_t TQPropertyPage::OnWizardNext() { return 0; }
bool TQPropertyPage::OnWizardFinish() { return true; }

void TQPropertyPage::SetModified(bool changed) {
    m_modified = changed;
    if (m_sheet)
        m_sheet->UpdateApply();
}
