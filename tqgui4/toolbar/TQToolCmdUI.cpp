/*
 * Carries enabling and checking over to the button's action, after the base class has handled
 * them.
 */
#include "TQToolCmdUI.h"

#include <QAction>

void CTQToolCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    m_action.setEnabled(on);
}

void CTQToolCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    // Unchecking leaves a plain button plain.
    if (check && !m_action.isCheckable())
        m_action.setCheckable(true);
    m_action.setChecked(check != 0);
}
