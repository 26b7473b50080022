#include "TQCmdUI.h"

#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"

void CCmdUI::Enable(bool on) {
    m_enabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check) {
    m_check = check;
}

void CCmdUI::SetText(const QString& text) {
    m_text = text;
}

bool CCmdUI::DoUpdate(QObject* target, bool disableIfNoHandler) {
    if (!target)
        return false;
    m_bEnableChanged = false;
    const uint32_t message = CTQGUIMessages::UpdateCmdUI();
    const auto self = reinterpret_cast<intptr_t>(this);
    KSWindowMessageEvent::Send(target, message, 0, self);
    if (disableIfNoHandler && !m_bEnableChanged)
        Enable(KSWindowMessageEvent::Send(target, message, 1, self).value_or(0) != 0);
    return true;
}
