/*
 * Runs the view's pipeline update as a delegate and passes abort requests to the pipeline.
 */
#include "KSPIPWndRenderDelegate.h"

#include "KSPIPWnd.h"
#include "KSRenderPipeline.h"

KSPIPWndRenderDelegate::KSPIPWndRenderDelegate(KSPIPWnd* view)
    : KSDelegate(u"KSPIPWndRenderDelegate"_qs), m_view(view) {}

KSPIPWndRenderDelegate::~KSPIPWndRenderDelegate() {
    // Joined here, while m_view, which Invoke reads, still exists.
    KillAndJoin();
}

uint32_t KSPIPWndRenderDelegate::Invoke() {
    if (m_view)
        m_view->UpdateRenderPipelineMT();
    return 0;
}

void KSPIPWndRenderDelegate::AbortRender() {
    if (m_view && m_view->Pipeline())
        m_view->Pipeline()->Abort();
}
