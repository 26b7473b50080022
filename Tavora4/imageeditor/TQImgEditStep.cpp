/*
 * Wraps one editing command in an undo entry that stays only if the command commits. The
 * constructor notes the view, Begin adds the entry and raises the container's count of pending
 * steps, and either Commit or the destructor lowers that count again.
 */
#include "imageeditor/TQImgEditStep.h"

#include "imageeditor/TQImgContainer.h"
#include "shell/MainFrame.h"

CTQImgEditStep::CTQImgEditStep(CTQImgContainer& container)
    : m_container(container), m_scroll(container.GetVovaWnd().GetScrollPosition()) {
    if (const CMainFrame* frame = CMainFrame::Get())
        m_zoom = frame->GetZoomFactor();
}

CTQImgEditStep::~CTQImgEditStep() {
    if (!m_pending)
        return;
    int& pending = m_container.PendingSteps();
    if (pending > 0)
        --pending;
    m_container.GetUndoManager().AbandonLast();
    m_container.UpdateStatusInfo();
}

bool CTQImgEditStep::Begin(int kind, uint32_t labelId) {
    if (m_pending || !m_container.AddUndo(kind, labelId))
        return false;
    ++m_container.PendingSteps();
    m_pending = true;
    return true;
}

void CTQImgEditStep::Commit() {
    if (!m_pending)
        return;
    m_pending = false;
    int& pending = m_container.PendingSteps();
    if (pending > 0)
        --pending;
    CTQImgVovaWnd& window = m_container.GetVovaWnd();
    // Updates are held back so that zoom and scroll appear together, and then return to their
    // earlier state, which may have been off.
    const bool painting = window.updatesEnabled();
    window.setUpdatesEnabled(false);
    window.SetZoom(int(m_zoom));
    window.SetScrollPosition(m_scroll);
    window.setUpdatesEnabled(painting);
    m_container.UpdateStatusInfo();
}
