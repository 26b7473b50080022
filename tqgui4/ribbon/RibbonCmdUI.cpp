/*
 * Carries a command's enabled state, check mark and text into the ribbon: each setter calls the
 * base class, fetches the command's item, changes it and writes it back. A command without an item
 * is left alone.
 */
#include "RibbonCmdUI.h"

#include "KSRibbon.h"

void CRibbonCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    KSRibbon::SItem item;
    if (!m_ribbon->GetItemByCommandID(m_nID, item))
        return;
    const int state = on ? 0 : 1;
    if (item.State != state)
        m_changed = true;
    item.State = state;
    // Written back even when the state is the same; m_changed may already be true from an earlier
    // setter of the pass.
    m_ribbon->SetItemByCommandID(m_nID, item, m_changed);
}

void CRibbonCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    KSRibbon::SItem item;
    if (!m_ribbon->GetItemByCommandID(m_nID, item) || item.Style != 1 ||
        item.Checked == (check != 0))
        return;
    item.Checked = check != 0;
    m_changed = true;
    m_ribbon->SetItemByCommandID(m_nID, item, true);
}

void CRibbonCmdUI::SetText(const QString& text) {
    CCmdUI::SetText(text);
    KSRibbon::SItem item;
    if (!m_ribbon->GetItemByCommandID(m_nID, item) || item.Text == text)
        return;
    item.Text = text;
    m_changed = true;
    m_ribbon->SetItemByCommandID(m_nID, item, true);
}
