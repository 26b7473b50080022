/*
 * Lets the user choose one bulk action and one treatment of letter case, and carries out neither.
 * The caller may preset the two members before the dialog starts; OnInitDialog shows them in the
 * radio groups, and accept reads the groups back into them for the caller.
 */
#include "DlgThesaurusManager.h"

#include "DataExchange.h"
#include "DialogLayout.h"

namespace tqeditors {

CDlgThesaurusManager::CDlgThesaurusManager(QWidget* parent) : CDialogBase(TemplateId, parent) {
    setWindowTitle(QStringLiteral("Thesaurus Manager - Advanced Options"));
    BuildControls();
}

void CDlgThesaurusManager::BuildControls() {
    DialogLayout::SizeDialog(this, 230, 130);
    const std::pair<int32_t, const char16_t*> actions[] = {
        {20068, u"&Restore alphabetical sort order"},
        {20071, u"&Delete duplicate entries from the thesaurus "},
        {20072, u"&Capitalize thesaurus entries ( ABC => Abc )"},
    };
    // The loop index becomes the button's id in its group and must agree with EAction, so the
    // table's order matters. The rows start at 8, 22 and 36 and end at 46, above the group box at
    // 52.
    for (int i = 0; i < 3; ++i) {
        m_actions[i].setText(QString::fromUtf16(actions[i].second));
        m_actionGroup.addButton(&m_actions[i], i);
        DialogLayout::PlaceControl(this, &m_actions[i], actions[i].first, QRect(10, 8 + 14 * i, 210, 10));
    }
    m_caseBox.setTitle(QStringLiteral(" Character &Treatment: "));
    DialogLayout::PlaceControl(this, &m_caseBox, -1, QRect(8, 52, 214, 46));
    const std::pair<int32_t, const char16_t*> cases[] = {
        {20069, u"Case-&sensitive ( A < a )"},
        {20070, u"Case-&insensitive ( A = a )"},
    };
    // Here the index stands for ECase in the same way. A group of its own keeps this choice
    // independent of the action.
    for (int i = 0; i < 2; ++i) {
        m_cases[i].setText(QString::fromUtf16(cases[i].second));
        m_caseGroup.addButton(&m_cases[i], i);
        DialogLayout::PlaceControl(this, &m_cases[i], cases[i].first, QRect(18, 64 + 14 * i, 196, 10));
    }
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, 1, QRect(118, 108, 50, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, 2, QRect(172, 108, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// One routine serves both directions, false for members to buttons and true for buttons to
// members, so the two cannot drift apart.
bool CDlgThesaurusManager::Exchange(bool save) {
    return CDataExchange::Run(this, save, [this](CDataExchange& dx) {
        DDX_Radio(dx, m_actionGroup, m_nAction);
        DDX_Radio(dx, m_caseGroup, m_nCase);
    });
}

void CDlgThesaurusManager::OnInitDialog() {
    CDialogBase::OnInitDialog();
    Exchange(false);
}

// The dialog stays open if the exchange fails.
void CDlgThesaurusManager::accept() {
    if (Exchange(true))
        CDialogBase::accept();
}

} // namespace tqeditors
