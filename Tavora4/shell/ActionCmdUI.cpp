/*
 * Mirrors command state onto a QAction: each setter updates the base class first, then the action
 * if it still exists.
 */
#include "shell/ActionCmdUI.h"

#include "TQGUIMessages.h"

#include <QAction>
#include <QMenu>

CActionCmdUI::CActionCmdUI(QAction* action) : m_action(action) {
    m_nID = action ? action->property("TQCtrlId").toUInt() : 0;
}

void CActionCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    if (m_action)
        m_action->setEnabled(on);
}

void CActionCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    if (m_action) {
        // Checking makes the entry checkable first, because Qt ignores setChecked otherwise;
        // unchecking never turns a plain entry into a checkable one.
        m_action->setCheckable(check != 0 || m_action->isCheckable());
        m_action->setChecked(check != 0);
    }
}

void CActionCmdUI::SetText(const QString& text) {
    CCmdUI::SetText(text);
    if (m_action)
        m_action->setText(text);
}

void CActionCmdUI::UpdateMenu(QMenu* menu) {
    QWidget* main = CTQGUIMessages::TQMainWindow();
    if (!menu || !main)
        return;
    for (QAction* action : menu->actions()) {
        // Entries without an id have no command to route.
        if (action->property("TQCtrlId").toUInt() == 0)
            continue;
        CActionCmdUI ui(action);
        ui.DoUpdate(main, true);
    }
}
