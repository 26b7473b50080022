#include "shell/MainFrameClient.h"

bool CMainFrameClient::OnFrameCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    return m_handler && m_handler(id, code, ui);
}

void CMainFrameClient::OnIdleUpdateCmdUI(uintptr_t, intptr_t) {
    if (m_idle)
        m_idle();
}
