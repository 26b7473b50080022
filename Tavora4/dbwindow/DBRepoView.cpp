/*
 * Hosts the tabbed pane with the folder, category, selection and preview windows, and stands
 * between it and the rest of the program. Engine notifications arrive here as window messages and
 * go to the document, while commands and document updates go to the tab. Questions about the
 * selection are answered from the tab that is in front, down to the list of files behind it. The
 * tab is created in OnCreate, so the methods that use it check for it first, except
 * GetSelectionFiles, which relies on its caller. Saving and loading a workspace passes through
 * here as well.
 */
#include "dbwindow/DBRepoView.h"

#include "BitVector.h"
#include "QDLLogfile.h"
#include "TQEngineNotification.h"
#include "TQException.h"
#include "TQPersistantSelection.h"
#include "TQWinEngine.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBWindow.h"
#include "dbwindow/GroupWindow.h"
#include "dbwindow/ImgPreview.h"
#include "dbwindow/SelWindow.h"
#include "dialogs/DlgGroupAsignment.h"
#include "document/TavoraDoc.h"
#include "shell/MainFrame.h"
#include "shell/ResultEntry.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QResizeEvent>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t TabId = 1001;
constexpr char16_t Source[] = u"DBRepoView";

// Logs the exception being handled, with the operation it ended.
void LogFailure(const QString& operation, int line) {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    if (!log)
        return;
    try {
        throw;
    } catch (const CTQException& e) {
        log->AddError(QStringLiteral("%1: %2").arg(operation).arg(e.GetCode()), line, Source);
    } catch (const std::exception& e) {
        log->AddError(QStringLiteral("%1: %2").arg(operation, QString::fromLocal8Bit(e.what())), line, Source);
    } catch (...) {
        log->AddError(QStringLiteral("%1: unknown exception").arg(operation), line, Source);
    }
}

} // namespace

CDBRepoView::CDBRepoView() {
    // The tab covers the whole view, so erasing the background would just be painted over.
    setAttribute(Qt::WA_NoSystemBackground);
}

// The tab is both a child widget and owned by m_pTab. The member goes first and takes itself off
// the parent's list, so the base class does not delete it again.
CDBRepoView::~CDBRepoView() = default;

// A result of -1 makes the creation of the window fail.
int CDBRepoView::OnCreate() {
    if (CTQBaseView::OnCreate() == -1)
        return -1;
    m_pTab = std::make_unique<CDBRepoTab>(*this);
    // Without its four windows the pane cannot be, nor the frame around it.
    if (!m_pTab->IsCreated())
        return -1;
    // Setting a parent hides a widget in Qt, hence the explicit show() after the placement.
    m_pTab->setParent(this);
    CTQWnd::SetDlgCtrlID(m_pTab.get(), TabId);
    m_pTab->setGeometry(rect());
    m_pTab->show();
    // One window receives the engine's notifications: from now on this view.
    if (CTQWinEngine* engine = GetWinEngine())
        engine->SetNotifyCallbackWindow(this, uint32_t(reinterpret_cast<uintptr_t>(this)));
    return 0;
}

void CDBRepoView::resizeEvent(QResizeEvent* event) {
    CTQBaseView::resizeEvent(event);
    // A resize can arrive before OnCreate has made the tab, which then takes its size from rect().
    if (m_pTab)
        m_pTab->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void CDBRepoView::focusInEvent(QFocusEvent* event) {
    CTQBaseView::focusInEvent(event);
    if (m_pTab)
        m_pTab->setFocus();
}

// The group dialog's message number comes from a call, so the messages are compared one by one.
// Whatever is not meant for this view goes to the base class.
intptr_t CDBRepoView::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CTQWinEngine::TQWinEngineNotifyMessage)
        return OnEngineNotification(lParam);
    if (message == CDlgGroupAsignment::Message()) {
        OnGroupAssign(wParam);
        return 0;
    }
    return CTQBaseView::WindowProc(message, wParam, lParam);
}

// The engine waits for the answer: 1 goes on, 0 stops. A failure of the document's
// handling stops.
intptr_t CDBRepoView::OnEngineNotification(intptr_t record) {
    CTavoraDoc* document = GetDocument();
    // With no document or no record there is nobody to object, so the engine goes on.
    if (!document || record == 0)
        return 1;
    try {
        // The message carries the address of the engine's record. Exceptions are caught here so
        // that they do not travel back through the message call into the engine.
        return document->HandleEngineNotification(*reinterpret_cast<const STQEngineNotification*>(record), this);
    } catch (...) {
        LogFailure(u"OnEngineNotification"_qs, __LINE__);
    }
    return 0;
}

// The dialog was closed by the user (0); what else it reports is no matter of this view.
void CDBRepoView::OnGroupAssign(uintptr_t wParam) {
    CTavoraDoc* document = GetDocument();
    if (wParam == 0 && document && document->GetCategoryAssignmentDialog())
        document->ShowCategoryAssignment(false);
}

// The tab gets the command first; the base class sees it if the tab leaves it unhandled.
bool CDBRepoView::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_pTab && m_pTab->OnCmdMsg(id, code, ui))
        return true;
    return CTQBaseView::OnCmdMsg(id, code, ui);
}

void CDBRepoView::OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object) {
    if (m_pTab)
        m_pTab->OnDocumentUpdate(sender, hint, object);
}

// Brings the folder tab to the front before selecting, so it stays there even when the folder is
// not found.
bool CDBRepoView::SelectFolder(uint32_t folder) {
    if (!m_pTab)
        return false;
    m_pTab->SelectTab(CDBRepoTab::FolderTab);
    return m_pTab->GetFolderWindow()->SelectFolder(folder);
}

bool CDBRepoView::SelectCategory(uint32_t category) {
    if (!m_pTab)
        return false;
    m_pTab->SelectTab(CDBRepoTab::CategoryTab);
    // Category 0 means that just the tab is wanted, and counts as success.
    return category == 0 || m_pTab->GetCategoryWindow()->SelectCategory(category);
}

// Like the getters below, gives 0 for no selection as well as for a missing tab.
uint32_t CDBRepoView::GetSelectedFolder() {
    return m_pTab ? m_pTab->GetFolderWindow()->GetSelectedFolder() : 0;
}

uint32_t CDBRepoView::GetSelectedCategory() {
    return m_pTab ? m_pTab->GetCategoryWindow()->GetSelectedCategory() : 0;
}

int32_t CDBRepoView::GetSelectedHistoryEntry() {
    return m_pTab ? m_pTab->GetSelectionWindow()->GetSelectedHistoryEntry() : 0;
}

uint32_t CDBRepoView::GetSelectedPersistentSelection() {
    return m_pTab ? m_pTab->GetSelectionWindow()->GetSelectedPersistentSelection() : 0;
}

bool CDBRepoView::GetSelectedFolderInfo(SRepoNodeInfo& info) {
    return m_pTab && m_pTab->GetFolderWindow()->GetSelectedFolderInfo(info);
}

void CDBRepoView::SetPreviewFile(uint32_t file) {
    // File 0 empties the preview: the second argument is then false.
    if (m_pTab)
        m_pTab->GetPreview()->SetImage(file, file != 0);
}

void CDBRepoView::SelectTab(int32_t tab) {
    if (m_pTab)
        m_pTab->SelectTab(tab);
}

int32_t CDBRepoView::GetCurrentTab() const {
    return m_pTab ? m_pTab->GetCurrentTab() : 0;
}

// The same as RunDatabaseWizard for callers that need no result.
void CDBRepoView::RunDBWiz(int32_t mode, const QString& folder) {
    RunDatabaseWizard(mode, folder);
}

bool CDBRepoView::RunDatabaseWizard(int32_t mode, const QString& path) {
    if (!m_pTab)
        return false;
    m_pTab->SelectTab(CDBRepoTab::FolderTab);
    return m_pTab->GetFolderWindow()->RunDBWiz(mode, path, false);
}

// The tree has one current item: the whole selection is that item's.
void CDBRepoView::GetSelectedFiles(std::vector<uint32_t>& files, bool) {
    GetSourceFiles(files, false);
}

// What the tree points at, without reading its files: command update rules ask in every
// idle pass.
bool CDBRepoView::HasSelectedFiles(bool) {
    if (!m_pTab)
        return false;
    switch (m_pTab->GetCurrentTab()) {
    case CDBRepoTab::FolderTab:
        return GetSelectedFolder() != 0;
    case CDBRepoTab::CategoryTab:
        return GetSelectedCategory() != 0;
    case CDBRepoTab::SelectionTab: {
        CSelWindow* selections = m_pTab->GetSelectionWindow();
        return selections->IsBookmarksSelected() || selections->GetSelectedHistoryEntry() != 0 ||
               selections->GetSelectedPersistentSelection() != 0;
    }
    case CDBRepoTab::PreviewTab:
        return m_pTab->GetPreview()->GetFile() != 0;
    default:
        return false;
    }
}

void CDBRepoView::SetPaneWidth(int32_t width) {
    // In a frame of another type the cast gives null and the width is ignored.
    if (auto* frame = dynamic_cast<CDBChildFrame*>(GetParentFrame()))
        frame->SetLeftPaneWidth(width);
}

// Fills the list from the tab in front. False means nothing selected or a failed read; true can
// still come with an empty list. Sub-folders matter for the folder tab alone. The list is cleared
// first, so old content never survives a failure.
bool CDBRepoView::GetSourceFiles(std::vector<uint32_t>& files, bool includeSubfolders) {
    files.clear();
    CTQWinEngine* engine = GetWinEngine();
    if (!m_pTab || !engine)
        return false;
    switch (m_pTab->GetCurrentTab()) {
    case CDBRepoTab::FolderTab: {
        const uint32_t folder = GetSelectedFolder();
        return folder != 0 && engine->GetFolderFiles(folder, files, includeSubfolders) == Success;
    }
    case CDBRepoTab::CategoryTab: {
        const uint32_t category = GetSelectedCategory();
        return category != 0 && engine->GetGroupImages(category, files) == Success;
    }
    case CDBRepoTab::SelectionTab:
        return GetSelectionFiles(files);
    case CDBRepoTab::PreviewTab:
        if (const uint32_t file = m_pTab->GetPreview()->GetFile(); file != 0) {
            files.push_back(file);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The bookmarks, or the originals and matches of the selected result, each file once.
bool CDBRepoView::GetSelectionFiles(std::vector<uint32_t>& files) {
    CTavoraDoc* document = GetDocument();
    CSelWindow* selections = m_pTab->GetSelectionWindow();
    if (!document)
        return false;
    if (selections->IsBookmarksSelected()) {
        document->m_WinEngine.Bookmarks().Convert(files);
        return true;
    }
    // Holds the result set of a stored selection, because the object it is read into ends with its
    // block while result is still used below. A history entry is used in place in the document.
    CTQResultSet stored;
    const CTQResultSet* result = nullptr;
    if (const int32_t entry = selections->GetSelectedHistoryEntry(); entry != 0) {
        if (const SResultEntry* found = document->FindResultEntry(entry))
            result = &found->ResultSet;
    } else if (const uint32_t oid = selections->GetSelectedPersistentSelection(); oid != 0) {
        CTQPersistantSelection selection(oid);
        if (document->m_WinEngine.GetPersSel(selection) == Success) {
            stored = selection.Properties().ResultSet;
            result = &stored;
        }
    }
    if (!result)
        return false;
    // Collecting in a bit vector removes duplicates: file 5 with matches 9 and 12, followed by
    // file 9 with match 5, gives 5, 9 and 12.
    CBitVector bits;
    for (const STQResultSetEntry& entry : result->Properties().Entries) {
        // An entry without an original is skipped here, but its matches still count.
        if (entry.File.Oid() != 0)
            bits.Set(entry.File.Oid(), 32);
        for (const STQResultSetEntry::SMatch& match : entry.Matches)
            bits.Set(match.Oid, 32);
    }
    bits.Convert(files);
    return true;
}

// Stores what LoadWindowState needs: the tab's own state and the selected folder, which is 0 when
// none is selected.
void CDBRepoView::SaveWindowState(CTQWorkspace& workspace) {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    // The folder tree's thumbnails are kept as the layout's first free value.
    workspace.m_nLayoutB = settings && settings->Data.ShowFolderThumbnails == 1 ? 1 : 0;
    workspace.m_nFolderOID = GetSelectedFolder();
    if (m_pTab)
        m_pTab->SaveState(workspace);
}

// The main window is painted at once rather than by pumping its paint events: a pumped
// event could close the document while it loads.
bool CDBRepoView::LoadWindowState(const CTQWorkspace& workspace) {
    try {
        if (CMainFrame* main = CMainFrame::Get())
            main->repaint();
        if (!m_pTab)
            return false;
        // The tab's state is restored before the tree is filled and the saved folder handed to it.
        m_pTab->LoadState(workspace);
        return m_pTab->GetFolderWindow()->Fill(GetWinEngine(), workspace.m_nFolderOID);
    } catch (...) {
        LogFailure(u"LoadWindowState"_qs, __LINE__);
    }
    // Reached after an exception: it has been logged, and loading is not reported as failed
    // because of it.
    return true;
}
