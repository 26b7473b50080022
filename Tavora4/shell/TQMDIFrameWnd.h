#pragma once

#include "TQWnd.h"

#include <QMdiArea>
#include <QVBoxLayout>

class TQChildFrame;

// The base of the main window: an MDI area of child frames, and the route of every command
// and update that reaches it: the active child frame (its view, the view's document, the
// frame), then this window's own handlers, then the application.
class TQMDIFrameWnd : public CTQWnd {
public:
    TQMDIFrameWnd();
    ~TQMDIFrameWnd() override;

    QMdiArea* GetMdiArea() { return &m_area; }
    TQChildFrame* MDIGetActive() const;

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) final;

protected:
    // The main window's own command handlers; the default has none.
    virtual bool OnFrameCmdMsg(uint32_t id, int code, CCmdUI* ui);

private:
    QVBoxLayout m_layout{this};
    QMdiArea m_area{this};
};
