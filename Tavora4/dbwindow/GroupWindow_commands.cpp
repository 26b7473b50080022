// The window's command route, its own commands and the history arrows of its tool bar.
#include "dbwindow/GroupWindow.h"

#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQToolBar.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/GroupBuilderPane.h"
#include "dbwindow/GroupTree.h"
#include "document/TavoraDoc.h"
#include "shell/IdleLock.h"

// The builder has every command first, then the tree, then the window itself.
bool CGroupWindow::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // Four cases arise from code and ui: an update with ui sets the item's state, a command
    // without ui runs it, and the two mixed forms only report whether there is a handler.
    const bool update = code == CN_UPDATE_COMMAND_UI;
    if (!update && code != CN_COMMAND)
        return false;
    if (m_pBuilder && m_pBuilder->OnCmdMsg(id, code, ui))
        return true;
    // A command the tree knows counts as handled even while it is disabled; it is then not run,
    // and the window's own commands are not tried.
    if (m_pTree && m_pTree->HandlesCommand(id)) {
        if (update && ui) {
            ui->Enable(m_pTree->IsCommandEnabled(id));
            if (id == CGroupTree::IdShowCounts)
                ui->SetCheck(m_pTree->ShowsCounts() ? 1 : 0);
        } else if (!update && !ui && m_pTree->IsCommandEnabled(id)) {
            m_pTree->RunCommand(id);
        }
        return true;
    }
    // A command item only asks whether the command has a handler.
    if (!update && ui)
        return OnOwnCmdMsg(id, true, nullptr);
    return OnOwnCmdMsg(id, update, ui);
}

// Returns true for the window's own ids whether or not the action could be carried out, for
// instance without a frame or a document.
bool CGroupWindow::OnOwnCmdMsg(uint32_t id, bool update, CCmdUI* ui) {
    switch (id) {
    case IdMaximizeView:
        OnMaximize(update, ui);
        return true;
    case IdHistoryBack:
    case IdHistoryNext:
        OnHistory(id == IdHistoryBack, update, ui);
        return true;
    default:
        return false;
    }
}

void CGroupWindow::OnMaximize(bool update, CCmdUI* ui) {
    CDBChildFrame* frame = GetFrame();
    if (update) {
        if (!ui)
            return;
        // The item stays enabled without a database frame; it is then unchecked and running it
        // does nothing.
        ui->Enable(true);
        ui->SetCheck(frame && frame->IsPaneMaximized() ? 1 : 0);
    } else if (frame) {
        if (frame->IsPaneMaximized())
            frame->RestorePanes();
        else
            frame->MaximizePane(0);
    }
}

void CGroupWindow::OnHistory(bool back, bool update, CCmdUI* ui) {
    CTavoraDoc* document = GetDocument();
    if (update) {
        // With false the document is only asked for the neighbouring entry, 0 meaning there is
        // none; the command itself passes true. While the idle lock is held both arrows are
        // disabled.
        if (ui)
            ui->Enable(!CIdleLock::IsHeld() && document && document->NavigateCategoryHistory(back, false) != 0);
        return;
    }
    if (!document)
        return;
    // An end of the history gives 0 and leaves the current category in place.
    if (const uint32_t category = document->NavigateCategoryHistory(back, true))
        document->GotoCategory(category);
}

// Returns 0 once a history arrow has been dealt with and 1 for anything else: a null record,
// another notification, another sender or another button.
intptr_t CGroupWindow::OnDropDown(intptr_t lParam) {
    const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
    if (!record || record->hdr.code != TBN_DROPDOWN || record->hdr.hwndFrom != m_pToolBar.get())
        return 1;
    const auto id = uint32_t(record->iItem);
    if (id != IdHistoryBack && id != IdHistoryNext)
        return 1;
    OnHistoryDropDown(id == IdHistoryBack);
    return 0;
}

void CGroupWindow::OnHistoryDropDown(bool back) {
    CTavoraDoc* document = GetDocument();
    const HistoryDialog& run = History();
    if (!document || !run)
        return;
    const uint32_t preselect = document->NavigateCategoryHistory(back, false);
    // Starts at 0, so a dialog that ends with OK but sets no category changes nothing.
    uint32_t chosen = 0;
    if (run(document->m_WinEngine, document->m_CategoryHistory, preselect, chosen, this) && chosen)
        document->GotoCategory(chosen);
}
