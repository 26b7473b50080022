#pragma once

#include <cstdint>

class KSPIPWnd;
class KSRenderPipeline;
class KSRenderPipelineOperation;

// Locked access to a view's render pipeline: the view's lock is held for the accessor's
// life, and with update set the view renders again once it is released.
class KSPIPWndRenderPipelineAccessor {
public:
    KSPIPWndRenderPipelineAccessor(KSPIPWnd* view, bool update);
    ~KSPIPWndRenderPipelineAccessor();
    KSPIPWndRenderPipelineAccessor(const KSPIPWndRenderPipelineAccessor&) = delete;
    KSPIPWndRenderPipelineAccessor& operator=(const KSPIPWndRenderPipelineAccessor&) = delete;

    // The view's pipeline; null without a view.
    KSRenderPipeline* Pipeline();
    const KSRenderPipeline* Pipeline() const;
    // The first operation with the id, or null; with touch it counts as changed now.
    KSRenderPipelineOperation* GetOperation(int32_t id, bool touch);

private:
    bool m_update;
    KSPIPWnd* m_view;
};
