/*
 * Ties the idle lock and the frame's busy state to the dialog's life, taking them in the
 * constructor and returning them in the destructor.
 */
#include "document/RunningSelection.h"

#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

namespace {

constexpr int32_t RunningSelectionText = 39;

} // namespace

CRunningSelection::CRunningSelection(std::unique_ptr<ITavoraRunSelFeedback> dialog)
    : m_dialog(std::move(dialog)) {
    if (CTavoraApp* app = TavoraApp())
        app->LockIdle(true);
    if (CMainFrame* frame = CMainFrame::Get()) {
        frame->SetStatusTextId(RunningSelectionText);
        frame->SetBusy(true);
        // Remembered so that the destructor ends no busy state that was never begun here.
        m_busy = true;
    }
}

CRunningSelection::~CRunningSelection() {
    m_dialog.reset();
    if (CMainFrame* frame = m_busy ? CMainFrame::Get() : nullptr)
        frame->SetBusy(false);
    if (CTavoraApp* app = TavoraApp())
        app->LockIdle(false);
}
