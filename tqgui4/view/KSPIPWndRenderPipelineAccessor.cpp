/*
 * Holds the view's lock for as long as the object lives, giving access to the pipeline and its
 * operations, and can request an update at the end.
 */
#include "KSPIPWndRenderPipelineAccessor.h"

#include "KSPIPWnd.h"
#include "KSRenderPipeline.h"

KSPIPWndRenderPipelineAccessor::KSPIPWndRenderPipelineAccessor(KSPIPWnd* view, bool update)
    : m_update(update), m_view(view) {
    if (m_view)
        m_view->ViewLock().lock();
}

KSPIPWndRenderPipelineAccessor::~KSPIPWndRenderPipelineAccessor() {
    if (!m_view)
        return;
    // Unlocked first, so the update does not run under the lock taken here.
    m_view->ViewLock().unlock();
    if (m_update)
        m_view->UpdateRenderPipeline(false);
}

KSRenderPipeline* KSPIPWndRenderPipelineAccessor::Pipeline() {
    return m_view ? m_view->Pipeline() : nullptr;
}

const KSRenderPipeline* KSPIPWndRenderPipelineAccessor::Pipeline() const {
    return m_view ? m_view->Pipeline() : nullptr;
}

// Returns null without a view, pipeline or matching operation. Use the pointer only while this
// accessor lives, since its lock ends with it.
KSRenderPipelineOperation* KSPIPWndRenderPipelineAccessor::GetOperation(int32_t id, bool touch) {
    KSRenderPipeline* pipeline = Pipeline();
    KSRenderPipelineOperation* op = pipeline ? pipeline->GetOperation(id) : nullptr;
    if (op && touch)
        op->Touch();
    return op;
}
