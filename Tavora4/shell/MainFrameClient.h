#pragma once

#include "shell/TQMDIFrameWnd.h"

#include <functional>

// The MDI area of the main frame and the route of its commands: the active child first,
// then the frame's own handlers, then the application.
class CMainFrameClient : public TQMDIFrameWnd {
public:
    using Handler = std::function<bool(uint32_t id, int code, CCmdUI* ui)>;
    using IdleHandler = std::function<void()>;

    void SetFrameHandler(Handler handler) { m_handler = std::move(handler); }
    // Called in each idle pass of the shell, for the frame's own command items.
    void SetIdleHandler(IdleHandler handler) { m_idle = std::move(handler); }

    void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) override;

protected:
    bool OnFrameCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

private:
    Handler m_handler;
    IdleHandler m_idle;
};
