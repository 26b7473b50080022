#include "shell/MainFrame.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQStringTable.h"
#include "TQToolBarDefs.h"
#include "foundation/TQResources.h"
#include "WaitCursor.h"
#include "shell/TavoraApp.h"

#include <QMenu>

namespace {

enum : uint32_t {
    IdScriptManager = 33095,
    IdScriptEnvironment = 33101,
    IdStopScript = 33104,
    IdOutputWindow = 33105,
    IdFirstScript = 33107,
    IdLastScript = 34107,
    IdClearOutput = 34108,
    IdEditAppScript = 35433,
    IdEditDatabaseScript = 35434,
    IdToggleDesignMode = 35436,
};
constexpr uint32_t CoachDesignMode = 13028;
constexpr uint32_t ScriptsPopupText = 807;

bool IsIdleLocked() { return TavoraApp() && TavoraApp()->IsIdleLocked(); }

} // namespace

bool CMainFrame::OnScriptCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    switch (id) {
    case IdScriptManager:
    case IdScriptEnvironment:
    case IdStopScript:
    case IdOutputWindow:
    case IdClearOutput:
    case IdEditAppScript:
    case IdEditDatabaseScript:
    case IdToggleDesignMode:
        break;
    default:
        if (id < IdFirstScript || id > IdLastScript)
            return false;
        break;
    }
    if (code == CN_UPDATE_COMMAND_UI && ui)
        UpdateScriptCommand(id, ui);
    else if (!ui)
        OnScriptCommand(id);
    return true;
}

// Without a ready engine every scripting command is disabled, also those the menus would
// offer always: they all need the engine or its editor.
void CMainFrame::UpdateScriptCommand(uint32_t id, CCmdUI* ui) {
    const bool available = IsEngineAvailable();
    switch (id) {
    case IdStopScript:
        ui->Enable(m_nUserAbort != 0 && available && m_engine->IsRunning());
        break;
    case IdOutputWindow:
        ui->Enable(available && m_outputWindow);
        ui->SetCheck(m_bOutputWindowOn && m_outputWindow && m_outputWindow->IsVisible() ? 1 : 0);
        break;
    case IdClearOutput:
    case IdEditAppScript:
    case IdEditDatabaseScript:
        ui->Enable(available);
        break;
    case IdToggleDesignMode:
        ui->Enable(available);
        ui->SetCheck(m_bDesignMode ? 1 : 0);
        break;
    default:
        ui->Enable(available && !IsIdleLocked());
        break;
    }
}

void CMainFrame::OnScriptCommand(uint32_t id) {
    if (!IsEngineAvailable())
        return;
    switch (id) {
    case IdScriptManager:
        if (m_scriptManager) {
            const int32_t result = m_scriptManager->LoadScripts(true);
            if (result != CTQScriptManager::Loaded)
                if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                    log->AddError(uint32_t(result));
            m_scriptManager->ShowManagerDialog();
        }
        break;
    case IdScriptEnvironment:
        OpenScriptEditor();
        break;
    case IdStopScript:
        m_engine->Stop();
        break;
    case IdOutputWindow:
        OnToggleOutputWindow();
        break;
    case IdClearOutput:
        ClearOutputWindow();
        break;
    case IdEditAppScript:
        OnEditApplicationScript();
        break;
    case IdEditDatabaseScript:
        OnEditDatabaseScript();
        break;
    case IdToggleDesignMode:
        OnToggleDesignMode();
        break;
    default:
        RunMenuScript(id);
        break;
    }
}

void CMainFrame::OnToggleOutputWindow() {
    if (!m_outputWindow)
        return;
    m_bOutputWindowOn = m_outputWindow->IsVisible() ? !m_bOutputWindowOn : true;
    m_outputWindow->Show(m_bOutputWindowOn);
}

void CMainFrame::OnToggleDesignMode() {
    if (m_bDesignMode) {
        SetDesignMode(false);
        return;
    }
    ShowCoachMessage(CoachDesignMode);
    SetDesignMode(true);
}

void CMainFrame::RunMenuScript(uint32_t id) {
    const QString path = m_scriptManager ? m_scriptManager->GetScriptPath(id) : QString();
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(TQFormat(u"Running script %lu '%s' from menu"_qs, id, path), 2);
    if (!path.isEmpty())
        RunScript(path);
}

// The scripting menu (33095 first, or second after the "&Scripts" pop-up it gained) shows
// the scripts folder as a pop-up while the engine runs; it is built again only when the
// folder changed.
void CMainFrame::AdaptScriptMenu(QMenu* popup) {
    const QList<QAction*> actions = popup->actions();
    if (actions.isEmpty() || !IsEngineAvailable() || !m_scriptManager)
        return;
    const QString title = TQStringTable::Lookup(ScriptsPopupText).value_or(QString());
    QAction* first = actions.front();
    const bool hasScripts = first->menu() && first->text() == title && actions.size() > 1 &&
                            CTQResources::CommandOf(actions[1]) == IdScriptManager;
    if (!hasScripts && CTQResources::CommandOf(first) != IdScriptManager)
        return;
    if (hasScripts) {
        if (!m_scriptManager->IsFolderChanged())
            return;
        popup->removeAction(first);
        std::unique_ptr<QMenu> old(first->menu());
    }
    QMenu* scripts = nullptr;
    {
        const CWaitCursor wait;
        scripts = m_scriptManager->GetScriptMenu(IdFirstScript, true);
    }
    if (!scripts)
        return;
    // The fresh pop-up is the caller's: the menu it sits in owns it from now on.
    scripts->setParent(popup, scripts->windowFlags());
    scripts->setTitle(title);
    popup->insertMenu(popup->actions().front(), scripts);
}

// The drop-down arrow of the manager's tool-bar button opens the shared script menu under
// the button.
bool CMainFrame::OnScriptDropDown(intptr_t lParam) {
    const auto* record = reinterpret_cast<const NMTOOLBAR*>(lParam);
    if (!record || record->hdr.code != TBN_DROPDOWN || record->hdr.hwndFrom != &m_wndToolBar ||
        uint32_t(record->iItem) != IdScriptManager)
        return false;
    if (!IsEngineAvailable() || !m_scriptManager)
        return true;
    const QPoint corner = m_wndToolBar.mapToGlobal(record->rcButton.ToQRect().bottomLeft());
    m_scriptManager->LoadScripts(true);
    if (QMenu* menu = m_scriptManager->GetScriptMenu(IdFirstScript, false))
        menu->exec(corner);
    return true;
}
