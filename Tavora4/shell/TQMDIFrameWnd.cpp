/*
 * Fills the window with one MDI area and passes a command along until a handler returns true.
 */
#include "shell/TQMDIFrameWnd.h"

#include "shell/TQChildFrame.h"
#include "shell/TavoraApp.h"

TQMDIFrameWnd::TQMDIFrameWnd() {
    m_layout.setContentsMargins(0, 0, 0, 0);
    m_layout.addWidget(&m_area);
}

TQMDIFrameWnd::~TQMDIFrameWnd() = default;

// Null when no subwindow is active or the active one is not a TQChildFrame; a command then starts
// at this window's own handlers.
TQChildFrame* TQMDIFrameWnd::MDIGetActive() const {
    return dynamic_cast<TQChildFrame*>(m_area.activeSubWindow());
}

bool TQMDIFrameWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (TQChildFrame* child = MDIGetActive(); child && child->RouteCmdMsg(id, code, ui))
        return true;
    if (OnFrameCmdMsg(id, code, ui))
        return true;
    CTavoraApp* app = TavoraApp();
    return app && app->OnCmdMsg(id, code, ui);
}

bool TQMDIFrameWnd::OnFrameCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}
