/*
 * Opens a database for the document and restores its stored window layout. OnOpenDocument clears
 * what the previous database left behind and catches whatever is thrown below it; RunOpen opens
 * the engine, and OpenSucceeded then reads the workspace, asks for the password, fills the views
 * and starts the follow-up work. The layout travels in m_Workspace, which RunOpen presets, the
 * stored setting may replace and ApplyWorkspace hands to the views. A step that fails once the
 * engine is open closes it again before false is returned.
 */
#include "document/TavoraDoc.h"

#include "DlgPrompt.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QDateTime>
#include <QInputDialog>
#include <utility>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t InUse = 10211;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t InUseId = 98;
constexpr uint32_t WrongPasswordId = 13;
constexpr uint32_t LoadingTextId = 507;
constexpr uint32_t SettingUpTextId = 364;
constexpr uint32_t ReadOnlyCoachId = 13002;
constexpr uint32_t StartConverterCommand = 35449;
constexpr uint32_t WorkspaceSetting = 106;
constexpr int32_t ClearStatus = -1;

const QString ConverterQuestion = QStringLiteral(
    "The format of this database is not compatible with the current Tavora version.\r\nYou need "
    "to convert the database to the new universal TQD4 database format first. This conversion "
    "needs to be done only once.\r\n\r\nDo you want to run the database converter now?");

// The extension of the path's file name, trimmed and in capitals; empty without one.
QString Extension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in front of the last slash belongs to a folder: in "/data/v1.2/photos" the dot is at 8
    // and the slash at 10, so the result is empty.
    if (dot < 0 || dot < path.lastIndexOf(u'/'))
        return QString();
    return path.mid(dot).trimmed().toUpper();
}

// Until the password dialog is there an input box asks.
bool AskPasswordInBox(const QString& path, QString& password) {
    bool ok = false;
    // ok tells Cancel from an empty entry that was confirmed; the text alone would be empty in
    // both cases.
    password = QInputDialog::getText(CTQGUIMessages::TQMainWindow(), TavoraDocText::String(128),
                                     path, QLineEdit::Password, QString(), &ok);
    return ok;
}

} // namespace

bool CTavoraDoc::OnOpenDocument(const QString& path) {
    TavoraDocText::Informal(u"+ OnOpenDocument"_qs, __LINE__);
    const CIdleLock lock;
    CloseResultWindows(true, 3);
    SetModifiedFlag(false);
    m_OfflineFolders.clear();
    try {
        const bool opened = RunOpen(path);
        EndLoadProgress();
        return opened;
    } catch (...) {
        // From here control falls through to the cleanup below. An ordinary refusal has already
        // returned through the try block, because RunOpen and OpenSucceeded reset the engine and
        // the status themselves.
        LogFailure(u"OnOpenDocument"_qs, __LINE__, true);
    }
    EndLoadProgress();
    // A failed open leaves the engine closed, so that its lock on the file goes with it.
    m_WinEngine.Close();
    m_OfflineFolders.clear();
    SetStatusText(ClearStatus);
    SetBusy(false);
    TavoraDocText::Informal(u"- OnOpenDocument failed"_qs, __LINE__);
    return false;
}

bool CTavoraDoc::RunOpen(const QString& path) {
    // The extension arrives in capitals, so "photos.tqd" matches too. The answer decides just
    // whether the converter command is posted: the open ends with false either way, before the
    // engine, the status text or m_Workspace is touched.
    if (Extension(path) == u".TQD"_qs) {
        if (TQMessageBox::Show(ConverterQuestion, MB_YESNO | MB_ICONINFORMATION) == IDYES)
            CTQGUIMessages::PostCommand(StartConverterCommand);
        return false;
    }
    CTavoraApp* app = TavoraApp();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EnableAccelerators(true);
    SetStatusText(LoadingTextId);
    SetBusy(true);
    // These values hold for a database without a stored workspace, and they replace those of the
    // database opened before. Folder 0 means none, which makes OpenSucceeded skip CheckFolder.
    m_Workspace.m_strDatabase = path;
    m_Workspace.m_nFolderOID = 0;
    m_Workspace.m_nCategoryOID = 0;
    m_Workspace.m_tLastUsed = QDateTime::currentSecsSinceEpoch();
    CTQEngine::STQCreateInfo info;
    info.Path = path;
    info.ReadOnly = app && app->m_bOpenReadOnly;
    info.PlugInFolder = CTavoraApp::GetAppFolder() + u"PlugIns"_qs;
    const uint32_t code = m_WinEngine.Open(info);
    if (code == Success)
        return OpenSucceeded(path);
    SetBusy(false);
    // A database of a newer version stays open as refused until it is closed.
    m_WinEngine.Close();
    TavoraDocText::Informal(u"- OnOpenDocument failed"_qs, __LINE__);
    // The in-use text is a pattern that takes the path; for other codes the engine supplies the
    // message.
    if (code == InUse)
        TQMessageBox::Show(TQFormat(TavoraDocText::String(InUseId), path), MB_ICONERROR, InUseId);
    else
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
    SetStatusText(ClearStatus);
    return false;
}

bool CTavoraDoc::OpenSucceeded(const QString& path) {
    CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    CTQMemFile stored(false, 4096, 4096);
    if (m_WinEngine.GetSetting(WorkspaceSetting, stored)) {
        try {
            m_Workspace.LoadFromMemFile(stored);
        } catch (const CTQException& e) {
            // A damaged layout gives way to the default one.
            TavoraDocText::Error(u"Stored window layout unreadable: "_qs + CTQWinEngine::GetErrorMessage(e.GetCode()),
                                 __LINE__);
            m_Workspace = CTQWorkspace();
        }
        // The path just opened wins over the one in the stored layout, which may date from another
        // location. It also has to be set again after the reset above, which drops what RunOpen
        // had entered.
        m_Workspace.m_strDatabase = path;
    }
    // The question comes before the folder list and the views are filled, so a Cancel has just the
    // engine, the status text and the busy state to undo.
    if (!AskPassword(path)) {
        m_WinEngine.Close();
        SetStatusText(ClearStatus);
        SetBusy(false);
        return false;
    }
    if (app && settings)
        app->GetImgEngine().SetLoadResolution(settings->Data.PreviewLoadResolution);
    LoadOfflineFolderList();
    FindViews();
    UpdateAllViews(nullptr, 2);
    SetStatusText(SettingUpTextId);
    if (!ApplyWorkspace()) {
        SetBusy(false);
        m_WinEngine.Close();
        // The list was loaded before the layout was applied, so this later failure has to empty it
        // as well.
        m_OfflineFolders.clear();
        SetStatusText(ClearStatus);
        TavoraDocText::Informal(u"- OnOpenDocument failed"_qs, __LINE__);
        return false;
    }
    TavoraDocText::Informal(u"- OnOpenDocument successful"_qs, __LINE__);
    if (app)
        app->BroadcastDocumentAction(3);
    SetStatusText(ClearStatus);
    SetBusy(false);
    // The message is for a database that turned out not to be mutable although read-only was not
    // asked for; with m_bOpenReadOnly set, it stays away.
    if (!m_WinEngine.IsMutable() && !(app && app->m_bOpenReadOnly))
        ShowCoachMessage(ReadOnlyCoachId);
    ScanForRelocatedFolders();
    CreateShellNotifyHandler();
    if (m_pShellNotifyHandler)
        m_pShellNotifyHandler->Start(nullptr, &m_WinEngine, 0);
    LoadDatabaseScript();
    if (m_Workspace.m_nFolderOID != 0)
        CheckFolder(m_Workspace.m_nFolderOID);
    return true;
}

// Asks until the entry opens the database; false for Cancel.
bool CTavoraDoc::AskPassword(const QString& path) {
    if (m_WinEngine.GetAppData().PasswordMode == 0)
        return true;
    const auto& ask = Services().AskPassword;
    // Each round starts with an empty password. A wrong entry leads to the message and the next
    // round, and Cancel is the way out without a match.
    for (;;) {
        QString password;
        if (!(ask ? ask(path, password) : AskPasswordInBox(path, password)))
            return false;
        if (m_WinEngine.CheckPassword(password))
            return true;
        TQMessageBox::Show(TavoraDocText::String(WrongPasswordId), MB_ICONERROR);
    }
}

// The stored layout reaches the right view, then the left one and the frame.
bool CTavoraDoc::ApplyWorkspace() {
    TQChildFrame* frame = nullptr;
    // The first view that has a parent frame decides; later views do not replace it.
    for (TQView* view : GetViews())
        if (!frame)
            frame = view->GetParentFrame();
    // The frame stays hidden while the views take over their sizes, and is shown again below in
    // its stored state.
    if (frame)
        frame->hide();
    if (m_pDBView) {
        if (!m_pDBView->LoadWindowSettings(m_Workspace))
            return false;
        // Tree 1 is the category tree; with another value the stored folder is shown instead.
        if (m_Workspace.m_nActiveTree == 1)
            m_pDBView->ShowCategory(m_Workspace.m_nCategoryOID);
        else
            ShowInRightView(m_Workspace.m_nFolderOID);
    }
    if (m_pRepoView) {
        if (!m_pRepoView->LoadWindowState(m_Workspace))
            return false;
        // A width of 0 or less counts as not stored and leaves the pane as it is.
        if (m_Workspace.m_nPaneWidth0 > 0)
            m_pRepoView->SetPaneWidth(m_Workspace.m_nPaneWidth0);
    }
    if (frame && m_Workspace.m_bMaximized)
        frame->showMaximized();
    else if (frame)
        frame->showNormal();
    // The mark has to be set before AddWorkspace receives the workspace. A database that is not
    // mutable is not added to the list.
    m_Workspace.m_bReopenable = 1;
    if (m_WinEngine.IsMutable())
        if (CTavoraApp* app = TavoraApp())
            app->AddWorkspace(m_Workspace);
    return true;
}

void CTavoraDoc::ShowInRightView(uint32_t folder) {
    SRepoNodeInfo node;
    // node is read after GetSelectedFolderInfo has succeeded, as the tests stop at the first false
    // one. Without a left view or a selection, drive is false.
    const bool drive = m_pRepoView && m_pRepoView->GetSelectedFolderInfo(node) && node.Kind == 2;
    if (m_pDBView)
        m_pDBView->ShowFolder(folder, drive);
}

void CTavoraDoc::EndLoadProgress() {
    // The flag is cleared in the same step as it is tested, so a second call does nothing and
    // EndProgress runs once for each time the flag was set.
    if (!std::exchange(m_bLoadProgress, false))
        return;
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EndProgress();
}
