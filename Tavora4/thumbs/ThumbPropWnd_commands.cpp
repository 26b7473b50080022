// The window's commands: its tool bar's and the help request.
#include "thumbs/ThumbPropWnd.h"

#include "TQCmdUI.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbPropImagePage.h"

namespace {

constexpr uint32_t WM_COMMANDHELP = 0x0365;
constexpr uint32_t HELP_CONTEXT = 1;

} // namespace

// The order matters for CustomizeCommand and CopyCommand. AnswerCommand claims both and switches
// them off, so they can work only if the tabs are asked before it.
bool CThumbPropWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_tabs.OnCmdMsg(id, code, ui))
        return true;
    return OnOwnCmdMsg(id, code, ui);
}

bool CThumbPropWnd::OnOwnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const bool run = code == CN_COMMAND && !ui;
    const CThumbPropImagePage& properties = m_tabs.Properties();
    // Handing over the same files with keepEdits set skips the commit that SetFiles otherwise
    // makes first, so undoing does not begin by writing the edits.
    if (id == UndoChangesCommand && run)
        SetFiles(m_files, 0, true);
    else if ((id == PreviousImageCommand || id == NextImageCommand) && run)
        GoToImage(id == NextImageCommand ? CodeNextImage : CodePreviousImage);
    else
        return AnswerCommand(Host(), id, code, ui, properties.isVisible() && properties.IsModified());
    return true;
}

// There is no edited row to remember or close here, so Next and Previous go straight to the host,
// and Undo Changes is reported as unavailable.
bool CThumbPropWnd::OnHiddenCmdMsg(QWidget* host, uint32_t id, int code, CCmdUI* ui) {
    if ((id == PreviousImageCommand || id == NextImageCommand) && code == CN_COMMAND && !ui) {
        SendTo(host, id == NextImageCommand ? CodeNextImage : CodePreviousImage, 0);
        return true;
    }
    return AnswerCommand(host, id, code, ui, false);
}

// The updates of the window's commands; a run only claims the command.
bool CThumbPropWnd::AnswerCommand(QWidget* host, uint32_t id, int code, CCmdUI* ui, bool undoable) {
    const bool update = code == CN_UPDATE_COMMAND_UI && ui;
    switch (id) {
    case UndoChangesCommand:
        if (update)
            ui->Enable(undoable);
        return true;
    case PreviousImageCommand:
    case NextImageCommand:
        // The host is asked on each update, since it alone knows whether there is a neighbouring
        // image; an answer of 0 greys the button.
        if (update)
            ui->Enable(SendTo(host, id == NextImageCommand ? CodeCanNext : CodeCanPrevious, 0) != 0);
        return true;
    case CustomizeCommand:
    case CopyCommand:
        // The HTML pages answer these; on any other page they stay off.
        if (update) {
            ui->Enable(false);
            ui->SetCheck(0);
        }
        return true;
    default:
        return false;
    }
}

// The row being edited is selected again after the host's next update.
void CThumbPropWnd::GoToImage(uintptr_t code) {
    CThumbPropImagePage& properties = m_tabs.Properties();
    // The row is read while the edit is still open, and the edit is ended before the host moves on
    // to another file.
    m_restoreRow = properties.GetEditRow();
    properties.EndEdit();
    SendHost(code, 0);
}

intptr_t CThumbPropWnd::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != WM_COMMANDHELP)
        return CTQWnd::WindowProc(message, wParam, lParam);
    // A zero lParam means that no context was given, so DefaultHelpContext is opened. The message
    // counts as handled even when there is no application object.
    if (CTavoraApp* app = TavoraApp())
        app->WinHelp(lParam != 0 ? uint32_t(lParam) : DefaultHelpContext, HELP_CONTEXT);
    return 1;
}
