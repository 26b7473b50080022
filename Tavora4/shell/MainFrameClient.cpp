#include "MainFrameClient.h"

bool CMainFrameClient::OnFrameCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    return m_handler && m_handler(id, code, ui);
}
