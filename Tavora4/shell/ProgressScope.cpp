/*
 * Passes the start, position and end of a task to the main frame, which is looked up once, at
 * construction.
 */
#include "shell/ProgressScope.h"

#include "shell/MainFrame.h"

CProgressScope::CProgressScope(int32_t steps) : m_frame(CMainFrame::Get()) {
    if (m_frame)
        m_frame->BeginProgress(0, steps);
}

CProgressScope::~CProgressScope() {
    if (m_frame)
        m_frame->EndProgress();
}

void CProgressScope::Set(int32_t position) const {
    if (m_frame)
        m_frame->SetProgress(position);
}
