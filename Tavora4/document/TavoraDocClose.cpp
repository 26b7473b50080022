/*
 * Decides whether a window may close and then takes the document down in a fixed order. Whatever
 * uses the engine is stopped or stored first, then the engine closes, then the base class
 * finishes, and last the image engine is restarted. StoreLayout runs while the database is still
 * open, because it fires the script's closing event and writes the window layout into the
 * database.
 */
#include "document/TavoraDoc.h"

#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "document/TavoraCategoryAssignment.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/ResultHistory.h"
#include "shell/TQChildFrame.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QDateTime>
#include <QScopeGuard>

namespace {

constexpr uint32_t BusyId = 11200;
constexpr uint32_t ClosingTextId = 506;
constexpr uint32_t WorkspaceSetting = 106;
constexpr uint32_t Success = 10001;

} // namespace

bool CTavoraDoc::CanCloseFrame(TQChildFrame* frame) {
    const CTavoraApp* app = TavoraApp();
    if (app && app->IsIdleLocked()) {
        TQMessageBox::Show(TavoraDocText::String(BusyId), MB_ICONWARNING);
        // The lock is asked for again because the work may have finished while the message was on
        // screen; closing then goes ahead.
        if (app->IsIdleLocked())
            return false;
    }
    if (!TQDatabaseDocument::CanCloseFrame(frame))
        return false;
    // Comes after the base class has agreed, so a refused close leaves the result windows open.
    CloseResultWindows(true, 3);
    return true;
}

void CTavoraDoc::OnCloseDocument() {
    // A repeated call ends here, so the teardown runs once.
    if (IsClosed())
        return;
    TavoraDocText::Informal(u"+ OnCloseDocument"_qs, __LINE__);
    CTavoraApp* app = TavoraApp();
    {
        const CIdleLock lock;
        // The receiver looks folders up in the engine: it stops before the engine closes.
        if (m_pShellNotifyHandler)
            m_pShellNotifyHandler->Stop();
        if (app)
            app->BroadcastDocumentAction(2);
        CloseResultWindows(true, 3);
        if (m_pDBView)
            m_pDBView->PrepareClose();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor however the block is left, which keeps the override balanced.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        if (CMainFrame* frame = CMainFrame::Get())
            frame->EnableAccelerators(true);
        SetStatusText(ClosingTextId);
        try {
            if (m_WinEngine.IsOpen())
                StoreLayout();
            // While the flag is set, the list in memory does not reflect the stored one, and
            // saving it would overwrite what is stored.
            if (!m_bOfflineListUnread)
                SaveOfflineFolderList();
        } catch (...) {
            LogFailure(u"OnCloseDocument"_qs, __LINE__, true);
        }
        // The category assignment dialog works on the database: it goes first.
        m_pCategoryAssignment.reset();
        m_bCategoryAssignShown = false;
        // Whatever failed above, the database does not stay open behind a closed window.
        m_WinEngine.Close();
        m_OfflineFolders.clear();
        // The views are not deleted here. Clearing the pointers makes code that tests them skip
        // the views from now on.
        m_pRepoView = nullptr;
        m_pDBView = nullptr;
        SetStatusText(-1);
    }
    TQDatabaseDocument::OnCloseDocument();
    if (app) {
        CTQImgEngine& images = app->GetImgEngine();
        // Shutting down and starting again leaves the image engine running for the next document.
        images.ShutDown();
        if (images.Startup() != Success)
            TavoraDocText::Error(u"Reseting Image Engine"_qs, __LINE__);
    }
}

// The script's last event, then the layout of the windows into the recent list and the
// database.
void CTavoraDoc::StoreLayout() {
    if (AreDatabaseEventsEnabled())
        FireDatabaseEvent(u"Close"_qs);
    // Has to follow the Close event, which needs the script still attached.
    AttachDatabaseScript(false);
    if (!m_strScriptName.isEmpty() && Services().ScriptHost)
        Services().ScriptHost.Remove(m_strScriptName);
    m_strScriptName.clear();
    m_strScriptPath.clear();
    m_Workspace.m_strDatabase = m_WinEngine.GetNameAndPath();
    m_Workspace.m_tLastUsed = QDateTime::currentSecsSinceEpoch();
    m_Workspace.m_bReadOnly = m_WinEngine.IsMutable() ? 0 : 1;
    TQChildFrame* frame = nullptr;
    // Takes the frame of the first view that has one; the remaining views are then passed over.
    for (TQView* view : GetViews())
        if (!frame)
            frame = view->GetParentFrame();
    if (frame)
        m_Workspace.m_bMaximized = frame->isMaximized() ? 1 : 0;
    // Both views contribute to the layout, so the recent list gets an entry only when both exist.
    if (m_pRepoView && m_pDBView) {
        m_pRepoView->SaveWindowState(m_Workspace);
        m_pDBView->StoreWindowSettings(m_Workspace);
        if (CTavoraApp* app = TavoraApp())
            app->AddWorkspace(m_Workspace);
    }
    // A read-only database cannot take the setting; its layout goes no further than the recent
    // list.
    if (m_WinEngine.IsMutable()) {
        CTQMemFile mem(false, 8192, 4096);
        m_Workspace.StoreToMemFile(mem);
        if (!m_WinEngine.SetSetting(WorkspaceSetting, mem, false))
            TavoraDocText::Error(u"Failed to store the window layout"_qs, __LINE__);
    }
}
