#pragma once

#include "KSDelegate.h"

class KSPIPWnd;

// The view's render worker. The view renders on the GUI thread and never starts it; it
// serves to stop a running render pass from outside.
class KSPIPWndRenderDelegate : public KSDelegate {
public:
    explicit KSPIPWndRenderDelegate(KSPIPWnd* view);
    ~KSPIPWndRenderDelegate() override;

    uint32_t Invoke() override;
    // Stops the view's pipeline before its next operation.
    void AbortRender();

private:
    KSPIPWnd* m_view;
};
