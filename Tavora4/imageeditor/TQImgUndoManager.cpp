/*
 * Runs a stack of undo steps for one container. A command hands its step to AddTask before it
 * changes anything; the step is later reverted by the Undo command, or dropped or reverted by
 * AbandonLast if the command fails. Both removals go through UndoLast, which tells the container.
 * Exceptions from preparing or undoing a step are logged and shown here instead of reaching the
 * caller.
 */
#include "imageeditor/TQImgUndoManager.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "imageeditor/TQImgContainer.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

namespace {

// The help id of the editor's error messages.
constexpr uint32_t kErrorHelpId = 19;
// The code whose text reports a failure of unknown kind.
constexpr uint32_t kUnknownError = 10002;

} // namespace

CTQImgUndoManager::CTQImgUndoManager()
    : m_undoText(LoadTavora4String(UndoTextId)), m_undoFormat(LoadTavora4String(UndoFormatId)) {}

CTQImgUndoManager::~CTQImgUndoManager() { Clear(); }

// Rethrows the stored exception to sort it by type. A missing log file only skips the logging; the
// message is shown all the same.
void CTQImgUndoManager::ReportException(std::exception_ptr error, const QString& source, int line) {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    try {
        std::rethrow_exception(error);
    } catch (const CTQException& e) {
        if (log)
            log->AddError(e, line, source);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_OK | MB_ICONERROR, kErrorHelpId);
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        if (log)
            log->AddError(kUnknownError, line, source);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(kUnknownError), MB_OK | MB_ICONERROR, kErrorHelpId);
    }
}

bool CTQImgUndoManager::AddTask(std::unique_ptr<CUndoTask> task) {
    if (!task)
        return false;
    // An exception here refuses the command without asking, unlike a Prepare that returns false.
    // In both cases the step is destroyed on return.
    try {
        if (task->Prepare(this)) {
            m_tasks.push_back(std::move(task));
            return true;
        }
        // Going on without a step is the user's choice; the step itself is of no use.
        return TQMessageBox::Show(LoadTavora4String(CannotPrepareId), MB_YESNO | MB_ICONERROR) == IDYES;
    } catch (...) {
        ReportException(std::current_exception(), u"TQImgUndoManager"_qs, __LINE__);
        return false;
    }
}

bool CTQImgUndoManager::UndoLast(bool undo) {
    if (m_tasks.empty())
        return false;
    // Taken off the list before it runs, so a step that fails or throws cannot be tried again.
    std::unique_ptr<CUndoTask> task = std::move(m_tasks.back());
    m_tasks.pop_back();
    // Copied now because the container is told after the step is gone.
    const uint32_t labelId = task->GetLabelId();
    const bool modifiedBefore = task->GetModifiedBefore();
    bool result = true;
    try {
        if (undo) {
            result = task->Undo();
            if (result)
                task->AfterUndo();
            else
                TQMessageBox::Show(LoadTavora4String(UndoFailedId), MB_OK | MB_ICONERROR);
        }
    } catch (...) {
        ReportException(std::current_exception(), u"TQImgUndoManager"_qs, __LINE__);
        result = false;
    }
    // Destroyed before the event, so the container sees neither the step nor its entry in the
    // list.
    task.reset();
    if (m_container)
        m_container->OnUndoEvent(CTQImgContainer::UndoEventRemoved, labelId, modifiedBefore, result || !undo);
    return result;
}

bool CTQImgUndoManager::AbandonLast() {
    // The empty test guards back(); UndoLast then returns false for the empty list.
    return UndoLast(!m_tasks.empty() && m_tasks.back()->TargetChanged());
}

// Unlike UndoLast, this reverts nothing and sends the container no event.
void CTQImgUndoManager::Clear() {
    // Steps go newest first, so that no step outlives one recorded after it.
    while (!m_tasks.empty())
        m_tasks.pop_back();
}

bool CTQImgUndoManager::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != CmdEditUndo)
        return false;
    if (code == CN_UPDATE_COMMAND_UI) {
        if (ui)
            OnUpdateEditUndo(*ui);
        return ui != nullptr;
    }
    if (code != CN_COMMAND)
        return false;
    // With a ui object the command is only claimed as handled, not run.
    if (!ui)
        OnEditUndo();
    return true;
}

void CTQImgUndoManager::OnUpdateEditUndo(CCmdUI& ui) const {
    ui.Enable(!m_tasks.empty());
    // The format is copied because replace changes the string in place.
    ui.SetText(m_tasks.empty() ? m_undoText : QString(m_undoFormat).replace(u"%s"_qs, m_tasks.back()->GetLabel()));
}

void CTQImgUndoManager::OnEditUndo() {
    CTQImgVovaWnd* window = m_container ? &m_container->GetVovaWnd() : nullptr;
    // Painting is held back so that the undone bitmap and the restored zoom appear together.
    if (window)
        window->setUpdatesEnabled(false);
    UndoLast(true);
    if (window) {
        if (const CMainFrame* frame = CMainFrame::Get())
            window->SetZoom(int(frame->GetZoomFactor()));
        window->setUpdatesEnabled(true);
    }
}
