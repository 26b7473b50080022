/*
 * Connects the document with its windows: it saves and refreshes the database, removes files by
 * path, passes selections on to the database view and tells automation which window is active. The
 * repository and database views are held as pointers that may be null, so queries then answer 0
 * and commands skip the missing view. Active-window questions start at the main frame's MDI area
 * and are matched against the result history first, then against the ordinary child frames.
 */
#include "document/TavoraDoc.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQURI.h"
#include "TQVolumeFunctions.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "document/TavoraResultWindow.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/ResultEntry.h"
#include "shell/ResultHistory.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QScopeGuard>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t DiskFullTextId = 10;
constexpr uint32_t CannotSaveTextId = 6;
constexpr intptr_t RefreshAllHint = 12;

// Bit 0 of CategoryViewFlags decides; without an application object or settings the answer is no.
bool AllImagesShown() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && (settings->Data.CategoryViewFlags & 1) != 0;
}

} // namespace

CIPTC* CTavoraDoc::GetIPTC() {
    if (!m_pIPTC)
        return nullptr;
    // Only an object that never loaded is loaded: one that is loaded may hold the user's
    // unsaved lists, which a reload from disk would lose.
    if (!m_pIPTC->IsInitialized())
        if (const CIPTC::EError result =
                m_pIPTC->Initialize(CTavoraApp::GetAppFolder(), CTavoraApp::GetAppDataFolder());
            result != CIPTC::eOK)
            TavoraDocText::Error(TQFormat(u"Failed to initialize IPTC support %lu", uint32_t(result)),
                                 __LINE__);
    // The object is returned even when loading has just failed; a caller that needs loaded data
    // has to check IsInitialized itself.
    return m_pIPTC.get();
}

// A missing application object does not count as locked, so then the state of the database alone
// decides.
bool CTavoraDoc::CanModify() const {
    const CTavoraApp* app = TavoraApp();
    return (!app || !app->IsIdleLocked()) && m_WinEngine.IsOpen() && m_WinEngine.IsMutable();
}

void CTavoraDoc::UpdateViews(intptr_t hint) {
    UpdateAllViews(nullptr, hint);
}

// The idle lock is left alone: locks held by running operations are theirs to release.
void CTavoraDoc::RefreshViews(bool reopen) {
    if (reopen)
        m_WinEngine.ReOpen();
    // Cleared before the views are told, so that what they ask while refreshing is not answered
    // from old cache entries.
    m_WinEngine.FileSys().ClearCache();
    UpdateAllViews(nullptr, RefreshAllHint);
}

bool CTavoraDoc::OnSaveDocument(const QString&) {
    const CIdleLock lock;
    if (!m_WinEngine.IsOpen())
        return true;
    if (m_WinEngine.IsDiskSpaceLow())
        TQMessageBox::Show(TQFormat(TavoraDocText::String(DiskFullTextId),
                                    MountPointOf(m_WinEngine.GetNameAndPath())),
                           MB_ICONERROR, DiskFullTextId);
    // Asked a second time on purpose: the message box above waits for the user, who may have freed
    // space meanwhile. If so, the save goes on to the flush; otherwise it ends here with nothing
    // flushed.
    if (m_WinEngine.IsDiskSpaceLow()) {
        TQMessageBox::Show(TavoraDocText::String(CannotSaveTextId), MB_ICONERROR, CannotSaveTextId);
        return false;
    }
    const uint32_t code = m_WinEngine.Flush();
    if (code != Success) {
        TavoraDocText::Error(TQFormat(u"Failed to flush the database: %lu", code), __LINE__);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, ErrorHelpId);
    }
    return code == Success;
}

uint32_t CTavoraDoc::RemoveFile(const QString& path) {
    return RemoveFileByPath(path);
}

// Nothing to remove is success: the caller wants the file out of the database, and it is.
uint32_t CTavoraDoc::RemoveFileByPath(const QString& path) {
    try {
        if (path.isEmpty() || !QDir::isAbsolutePath(path) || !m_WinEngine.IsOpen())
            return Success;
        // A folder is looked up by its address together with the label and serial number of its
        // medium, so both are read first. The file can be looked up after that, because LookupFile
        // needs the folder's number; 0 from either lookup means not found.
        const CTQURI folderUri(GetFolderOfPath(path), true);
        QString label;
        QString serial;
        m_WinEngine.FileSys().GetFolderMediaInfo(folderUri, label, serial);
        const uint32_t folder = m_WinEngine.LookupFolder(folderUri, label, serial);
        if (folder == 0)
            return Success;
        const uint32_t file = m_WinEngine.LookupFile(GetFileNameOfPath(path), folder);
        if (file == 0)
            return Success;
        const uint32_t code = m_WinEngine.RemoveFile(file);
        if (code != Success)
            TavoraDocText::Warn(TQFormat(u"Failed to remove %s: %s", path,
                                         CTQWinEngine::GetErrorMessage(code)),
                                __LINE__);
        return code;
    } catch (const CTQException& e) {
        TavoraDocText::Error(TQFormat(u"RemoveFileByPath: %lu", e.GetCode()), __LINE__);
        // Callers get one kind of number in every case: the engine's own code here, 10003 for a
        // standard exception and 10002 for anything else. None of the last two equals Success.
        return e.GetCode();
    } catch (const std::exception&) {
        LogFailure(QString(), __LINE__, true);
        return 10003;
    } catch (...) {
        LogFailure(u"CTavoraDoc::RemoveFileByPath"_qs, __LINE__, false);
        return 10002;
    }
}

// This and the getters below answer 0 when their view does not exist, so callers need no check for
// a view of their own.
uint32_t CTavoraDoc::GetSelectedFolder() {
    return m_pRepoView ? m_pRepoView->GetSelectedFolder() : 0;
}

uint32_t CTavoraDoc::GetSelectedCategory() {
    return m_pRepoView ? m_pRepoView->GetSelectedCategory() : 0;
}

int32_t CTavoraDoc::GetSelectedHistoryEntry() {
    return m_pRepoView ? m_pRepoView->GetSelectedHistoryEntry() : 0;
}

uint32_t CTavoraDoc::GetSelectedPersistentSelection() {
    return m_pRepoView ? m_pRepoView->GetSelectedPersistentSelection() : 0;
}

uint32_t CTavoraDoc::GetFocusedFile() {
    return m_pDBView ? m_pDBView->GetFocusedFile() : 0;
}

void CTavoraDoc::EnableDatabaseView(bool enable) {
    if (m_pDBView)
        m_pDBView->EnableView(enable);
}

void CTavoraDoc::DisableDatabaseView() {
    EnableDatabaseView(false);
}

void CTavoraDoc::SetPreviewFile(uint32_t file) {
    if (m_pRepoView)
        m_pRepoView->SetPreviewFile(file);
}

void CTavoraDoc::ShowFolderInView(uint32_t folder) {
    SetPreviewFile(0);
    EnableDatabaseView(true);
    SRepoNodeInfo info;
    // The info is read only after GetSelectedFolderInfo has returned true; the order of the
    // conditions matters, as a failed call need not have filled it.
    const bool driveNode = m_pRepoView && m_pRepoView->GetSelectedFolderInfo(info) && info.Kind == 2;
    if (m_pDBView)
        m_pDBView->ShowFolder(folder, driveNode);
}

void CTavoraDoc::ShowCategoryInView(uint32_t category) {
    EnableDatabaseView(true);
    SetPreviewFile(0);
    // The view was enabled above for every category. The all-images category is the exception:
    // with its flag off, nothing is shown and the view is disabled again.
    if (category != AllImagesCategory || AllImagesShown()) {
        if (m_pDBView)
            m_pDBView->ShowCategory(category);
    } else {
        DisableDatabaseView();
    }
}

void CTavoraDoc::ShowBookmarksInView() {
    EnableDatabaseView(true);
    if (m_pDBView)
        m_pDBView->ShowBookmarks();
}

void CTavoraDoc::ShowSelectionTemplateInView(uint32_t selection) {
    EnableDatabaseView(true);
    if (m_pDBView)
        m_pDBView->ShowSelectionTemplate(selection);
}

void CTavoraDoc::SetWindowVisible(bool visible) {
    // The comparison is with the remembered state, not with the frame's. The state is stored even
    // when there is no frame to show or hide.
    if (visible == m_bWindowVisible)
        return;
    m_bWindowVisible = visible;
    const auto* view = dynamic_cast<TQView*>(m_pRepoView);
    if (TQChildFrame* frame = view ? view->GetParentFrame() : nullptr)
        frame->setVisible(visible);
}

void CTavoraDoc::ReloadFolderTree() {
    if (!m_pRepoView)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard takes the wait cursor off on every way out, an exception included; override
    // cursors are stacked, so each one set needs its own restore.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Saving first puts the present state into m_Workspace, so that the load brings back this
    // state and not an older one.
    m_pRepoView->SaveWindowState(m_Workspace);
    m_pRepoView->LoadWindowState(m_Workspace);
}

// The entry of the result window that is the main window's active child, and the window;
// null when the active child is not one of this document's result windows.
SResultEntry* CTavoraDoc::ActiveResultEntry(ITavoraResultWindow*& window) const {
    // Set first, so that every early return leaves the caller with a null window as well as a null
    // entry.
    window = nullptr;
    CMainFrame* main = CMainFrame::Get();
    QMdiArea* area = main ? main->GetMdiArea() : nullptr;
    QWidget* child = area ? area->activeSubWindow() : nullptr;
    if (!child || !m_pResultHistory)
        return nullptr;
    for (const std::unique_ptr<SResultEntry>& entry : m_pResultHistory->Entries()) {
        auto* shown = dynamic_cast<ITavoraResultWindow*>(entry->Window.data());
        // The active child can be the result window itself or a frame around it, hence both tests.
        // An entry without a window casts to null and is passed over.
        if (shown && (shown == child || child->isAncestorOf(shown))) {
            window = shown;
            return entry.get();
        }
    }
    return nullptr;
}

// The result entry the automation's Database object calls active: the OID of the stored
// selection of a persistent entry, else the entry's number; value is the entry of its set
// that the window shows. 0 when the active window shows no result.
uint32_t CTavoraDoc::GetActiveResultEntry(bool& persistent, uint32_t& value) const {
    persistent = false;
    value = 0;
    ITavoraResultWindow* window = nullptr;
    const SResultEntry* entry = ActiveResultEntry(window);
    // The window may be used once the entry is known to exist, because ActiveResultEntry sets both
    // together.
    if (!entry || window->ActivePaneKind() == 0)
        return 0;
    value = window->ShownEntry();
    persistent = entry->IsPersistent();
    // The same number can mean two things, so the caller must look at persistent: a stored
    // selection with OID 42 returns 42 with true, while an entry numbered 42 returns 42 with
    // false.
    return persistent ? entry->SourceOid : uint32_t(entry->Id);
}

// The kinds of the automation's active window: 1 information, 2 folders, 3 categories,
// 4 selections, 5 preview, 6 a result's originals, 7 its viewer, 8 thumbnails; 0 for
// anything else.
int32_t CTavoraDoc::GetActiveViewKind() const {
    ITavoraResultWindow* result = nullptr;
    // A result window answers for itself and its pane kind is passed on unchanged, even when it is
    // 0; the code below deals with the other windows.
    if (ActiveResultEntry(result))
        return result->ActivePaneKind();
    CMainFrame* main = CMainFrame::Get();
    QMdiArea* area = main ? main->GetMdiArea() : nullptr;
    const auto* child = area ? dynamic_cast<TQChildFrame*>(area->activeSubWindow()) : nullptr;
    TQView* view = child ? child->GetActiveView() : nullptr;
    if (!view)
        return 0;
    if (auto* repo = dynamic_cast<ITavoraRepoView*>(view)) {
        // Tabs 1 to 3 become kinds 3 to 5. Tab 0 stands for two kinds: with folder 7 selected it
        // gives 2, and with no folder or a node whose folder number is 0 it gives 1.
        switch (repo->GetCurrentTab()) {
        case 0: {
            SRepoNodeInfo info;
            return repo->GetSelectedFolderInfo(info) && info.Folder != 0 ? 2 : 1;
        }
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
            return 5;
        default:
            return 0;
        }
    }
    return dynamic_cast<ITavoraDBView*>(view) ? 8 : 0;
}
