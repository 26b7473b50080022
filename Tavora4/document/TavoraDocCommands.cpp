/*
 * Decides for each command id whether it is available and what it does. OnCmdMsg sends state
 * queries to OnUpdate and executions to OnCommand, which switches tabs, closes result windows,
 * refreshes or starts a search itself and leaves the rest to OnDialogCommand. Both paths share the
 * id tables and tests at the top. A new command therefore needs a place in IsDocumentCommand, a
 * rule in OnUpdate and a branch that carries it out.
 */
#include "document/TavoraDoc.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "dialogs/DlgSortDefinition.h"
#include "dialogs/DlgXMPPendingUpdates.h"
#include "document/TavoraDBView.h"
#include "document/TavoraRepoView.h"
#include "scripting/TQBasicEngine.h"
#include "scripting/TQScriptManager.h"
#include "shell/MainFrame.h"
#include "shell/ResultHistory.h"
#include "shell/TavoraApp.h"

#include <algorithm>
#include <array>

namespace {

enum : uint32_t {
    IdRefreshViews = 982,
    IdAddFiles = 32771,
    IdCategoryAssignment = 32794,
    IdSortPresets = 32875,
    IdExternalMatch = 32961,
    IdImportExport = 32976,
    IdPendingXMP = 35406,
    IdFileSave = 57603,
    IdFileSaveAs = 57604,
    IdDatabaseMode = 32798,
    IdCategoryMode = 32799,
    IdImageMode = 32801,
    IdSelectionMode = 32883,
    IdCloseResultWindows = 32906,
    IdTwainSelect = 33089,
    IdTwainScan = 33090,
    IdScriptManager = 33095,
    IdFolderMonitor = 34110,
    IdAssign = 34331,
    IdUnassign = 34332,
    IdShowDBW = 35376,
};

// The left view's tab of each mode command.
constexpr std::array<std::pair<uint32_t, int32_t>, 4> ModeTabs = {{
    {IdDatabaseMode, 0}, {IdCategoryMode, 1}, {IdSelectionMode, 2}, {IdImageMode, 3}}};

// The searches; those from 34218 to 34221 start from the files selected in the view.
constexpr std::array<uint32_t, 12> Searches = {34210, 35377, 34211, 34214, 34215, 34220,
                                               34218, 34216, 34219, 34222, 34221, 34217};

// True when no idle lock is held. Without an application object there is nothing to hold one, so
// that counts as quiet too.
bool Quiet() {
    const CTavoraApp* app = TavoraApp();
    return !app || !app->IsIdleLocked();
}

// Returns -1 for an id that is no mode command. Tab 0 is valid, so callers must compare with >= 0.
// The ids do not follow the tab order: 32883 gives 2 while 32801 gives 3.
int32_t TabOf(uint32_t id) {
    for (const auto& [command, tab] : ModeTabs)
        if (command == id)
            return tab;
    return -1;
}

bool IsSearch(uint32_t id) {
    return std::find(Searches.begin(), Searches.end(), id) != Searches.end();
}

// The searches with a dialog of their own, which show disabled without it.
bool IsDialogSearch(uint32_t id) {
    return id == 34210 || id == 35377 || id == 34211;
}

// The commands the document carries out itself.
bool IsDocumentCommand(uint32_t id) {
    switch (id) {
    case IdCloseResultWindows:
    case IdRefreshViews:
    case IdAddFiles:
    case IdCategoryAssignment:
    case IdExternalMatch:
    case IdFolderMonitor:
    case IdAssign:
    case IdUnassign:
    case IdScriptManager:
    case IdSortPresets:
    case IdPendingXMP:
        return true;
    default:
        // Searches and mode commands are recognised through their tables, so a new entry there
        // needs no case here.
        return IsSearch(id) || TabOf(id) >= 0;
    }
}

} // namespace

// The return value tells whether the document answers for the id; false leaves it open for another
// handler. A state query without a ui object is answered with false.
bool CTavoraDoc::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && OnUpdate(id, ui);
    if (code != CN_COMMAND)
        return false;
    // Adding files is the views' work; the document only tells when it may be done.
    const bool handled = IsDocumentCommand(id);
    // A ui object together with an execution code only asks whether the command would be handled,
    // so nothing is run.
    if (ui || !handled)
        return handled;
    return OnCommand(id);
}

// Expects an id that IsDocumentCommand has accepted and reports it as handled in every case, even
// when there is no left view to switch.
bool CTavoraDoc::OnCommand(uint32_t id) {
    if (const int32_t tab = TabOf(id); tab >= 0) {
        if (m_pRepoView)
            m_pRepoView->SelectTab(tab);
    } else if (id == IdCloseResultWindows) {
        CloseResultWindows(false, 3);
    } else if (id == IdRefreshViews) {
        RefreshViews(false);
    } else if (IsSearch(id)) {
        OnSearchCommand(id);
    } else {
        OnDialogCommand(id);
    }
    return true;
}

// An exception from one of the commands is logged here and goes no further, so OnCommand still
// returns true.
void CTavoraDoc::OnDialogCommand(uint32_t id) {
    try {
        switch (id) {
        case IdExternalMatch:
            MatchExternalImages();
            break;
        case IdCategoryAssignment:
            OnCategoryAssignment();
            break;
        case IdAssign:
        case IdUnassign:
            // Both commands share one path; the comparison yields true for assigning and false for
            // unassigning.
            CategoryPopup(id == IdAssign);
            break;
        case IdFolderMonitor:
            OnFolderWatch();
            break;
        case IdScriptManager:
            ShowScriptManager();
            break;
        case IdSortPresets:
            EditSortPresets();
            break;
        case IdPendingXMP:
            ProcessPendingXMPUpdates();
            break;
        default:
            break;
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::OnCmdMsg"_qs, __LINE__, false);
    }
}

bool CTavoraDoc::OnUpdate(uint32_t id, CCmdUI* ui) {
    const bool writable = m_WinEngine.IsOpen() && m_WinEngine.IsMutable();
    if (const int32_t tab = TabOf(id); tab >= 0) {
        ui->Enable(true);
        // Checks the command whose tab is current, so the mode commands behave like a radio group.
        // Without a left view none is checked.
        ui->SetCheck(m_pRepoView && m_pRepoView->GetCurrentTab() == tab ? 1 : 0);
        return true;
    }
    const STavoraDocServices& services = Services();
    if (IsSearch(id)) {
        // The rule runs in every idle pass: it asks whether files are selected, never
        // collects them.
        const bool needsFiles = id >= 34218 && id <= 34221;
        // Without the search dialog service, 34210 is disabled while 34214 stays available.
        const bool hasDialog = !IsDialogSearch(id) || bool(services.RunSearchDialog);
        // The selection is asked for last, and only for searches that need it, so the cheaper
        // conditions can settle the answer first. 34220 needs files, 34222 does not.
        ui->Enable(Quiet() && hasDialog && (!needsFiles || AnyFileSelected(false, true)));
        return true;
    }
    switch (id) {
    case IdRefreshViews:
    // Only the state is set here. The id is absent from IsDocumentCommand, so OnCmdMsg returns
    // false when it is executed.
    case IdImportExport:
        ui->Enable(Quiet());
        return true;
    case IdSortPresets:
        ui->Enable(Quiet() && m_WinEngine.IsOpen());
        return true;
    case IdExternalMatch:
        ui->Enable(Quiet() && bool(services.RunExternalMatch));
        return true;
    case IdAddFiles:
        ui->Enable(Quiet() && writable);
        return true;
    case IdPendingXMP:
        ui->Enable(CanModify());
        return true;
    case IdFolderMonitor:
        ui->Enable(Quiet() && writable && bool(services.RunFolderWatch));
        return true;
    case IdAssign:
    case IdUnassign:
        ui->Enable(Quiet() && writable && bool(services.RunCategoryPopup));
        return true;
    case IdCategoryAssignment:
        // Asking for the state may create the dialog, which stays hidden until it is shown.
        // Testing writable first avoids that for a closed or read-only database. Once the dialog
        // is shown, the command is disabled.
        ui->Enable(writable && GetCategoryAssignmentDialog() && !m_bCategoryAssignShown);
        return true;
    case IdScriptManager: {
        const CMainFrame* frame = CMainFrame::Get();
        // The engine is reached through the main frame, so either may be null, and the command
        // then shows disabled.
        const TQBasicEngine* engine = frame ? frame->GetBasicEngine() : nullptr;
        ui->Enable(Quiet() && engine && engine->IsReady());
        return true;
    }
    case IdCloseResultWindows: {
        const auto& entries = m_pResultHistory->Entries();
        // Entries can exist without a window, so a history that is not empty is not enough to
        // enable the command.
        ui->Enable(Quiet() && std::any_of(entries.begin(), entries.end(),
                                          [](const auto& entry) { return entry->HasWindow(); }));
        return true;
    }
    // Without a scan engine and the dialogs of these commands they have nothing to work
    // with; saving is flushing, which the document does itself.
    case IdFileSave:
    case IdFileSaveAs:
    case IdTwainSelect:
    case IdTwainScan:
    case IdShowDBW:
        ui->Enable(false);
        return true;
    default:
        // An id without a rule here is reported as unanswered and its ui object is left unchanged.
        return false;
    }
}

// The dialog edits a copy: the engine's list changes only after OK.
void CTavoraDoc::EditSortPresets() {
    CDlgSortDefinition dialog(m_WinEngine, GetTitle(), CTQGUIMessages::TQMainWindow());
    dialog.SortDefinitions() = m_WinEngine.SortDefinitions();
    if (dialog.exec() != IDOK)
        return;
    // The engine may refuse the list; the code then goes to its log, if there is one, and the user
    // gets no message from here.
    if (const uint32_t code = m_WinEngine.SetSortDefinitions(dialog.SortDefinitions()); code != TQErr::Ok)
        if (CQDLLogfile* log = m_WinEngine.LogFile())
            log->AddError(code, __LINE__, u"TavoraDocCommands");
}

void CTavoraDoc::ProcessPendingXMPUpdates() {
    if (!m_pXMP || !m_WinEngine.IsOpen())
        return;
    // The dialog borrows the engine and the XMP object, both of which the document keeps owning
    // while it runs.
    CDlgXMPPendingUpdates dialog(&m_WinEngine, m_pXMP.get(), CTQGUIMessages::TQMainWindow());
    dialog.exec();
}

// A manager of its own, whose list is read from the scripts folder as it is now.
void CTavoraDoc::ShowScriptManager() {
    const std::unique_ptr<CTQScriptManager> manager = CTQScriptManager::Creator::Create();
    if (!manager)
        return;
    // The list has to be loaded before the dialog is shown, since this manager has just been
    // created. It is destroyed when the method returns.
    manager->LoadScripts(false);
    manager->ShowManagerDialog();
}
