/*
 * Answers the category tree's requests by passing them to the category window's document, to the
 * main window or to a modal dialog. The document and frames are fetched anew on each call, so
 * nothing is held between calls except the window reference. Where a method checks for a missing
 * document, engine or frame, it does nothing or returns null, false or 0, so the tree can ask
 * without an open database. Dialogs that get no parent from the caller open over the category
 * window.
 */
#include "dbwindow/GroupTreeDocHost.h"

#include "DlgPrompt.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBView.h"
#include "dbwindow/GroupWindow.h"
#include "dialogs/DlgCategoryProps.h"
#include "dialogs/DlgFindGroup.h"
#include "dialogs/DlgGroupMoveCopy.h"
#include "dialogs/DlgGroupSplasher.h"
#include "document/DlgSmartRename.h"
#include "document/SelectionRequest.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "match/CurrentSelection.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbWindowServices.h"

#include <QDialog>

namespace {
constexpr int32_t IdleText = 57345;
// The flags word of a selection run over a category's files.
constexpr uint32_t SelectionFlags = 1;
// The smart rename's source kind of a category.
constexpr uint16_t CategorySource = 2;
} // namespace

CGroupTreeDocHost::CGroupTreeDocHost(CGroupWindow& window) : m_window(window) {}

// The engine is a member of the document, so the pointer is good only while that document lives;
// fetch it per use instead of storing it.
CTQWinEngine* CGroupTreeDocHost::Engine() {
    CTavoraDoc* document = m_window.GetDocument();
    return document ? &document->m_WinEngine : nullptr;
}

bool CGroupTreeDocHost::CanModify() {
    CTavoraDoc* document = m_window.GetDocument();
    return document && document->CanModify();
}

// A static question that needs no document, so it also answers when no database is open.
bool CGroupTreeDocHost::IsIdleLocked() {
    return CIdleLock::IsHeld();
}

// Before the application or its settings exist, tips count as switched off.
bool CGroupTreeDocHost::ShowsInfoTips() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && settings->Data.ShowInfoTips != 0;
}

void CGroupTreeDocHost::ShowCategory(uint32_t category) {
    m_window.ShowCategory(category);
}

void CGroupTreeDocHost::ShowCategoryInView(uint32_t category) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowCategoryInView(category);
}

void CGroupTreeDocHost::GotoFolder(uint32_t folder, uint32_t file) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->GotoFolder(folder, file);
}

void CGroupTreeDocHost::SetAccelTable(uint32_t id) {
    if (CDBChildFrame* frame = m_window.GetFrame())
        frame->SetAccelTable(id);
}

void CGroupTreeDocHost::ClearAccelTable() {
    if (CDBChildFrame* frame = m_window.GetFrame())
        frame->ClearAccelTable();
}

void CGroupTreeDocHost::PostMainCommand(uint32_t id) {
    CTQGUIMessages::PostCommand(id);
}

// Drawn at once: the long call that follows lets no paint event through.
void CGroupTreeDocHost::SetStatusText(const QString& text) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    // An empty text restores the idle string instead of blanking the bar, so passing one is the
    // way to clear a message.
    if (text.isEmpty())
        frame->SetStatusTextId(IdleText, true);
    else
        frame->SetStatusText(text, true);
}

void CGroupTreeDocHost::BeginProgress(int count) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->BeginProgress(0, count);
}

void CGroupTreeDocHost::SetProgress(int done) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetProgress(done);
}

void CGroupTreeDocHost::EndProgress() {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EndProgress();
}

// The value lives in the document's workspace, not here; 0 stands for a missing document as well
// as for a stored 0.
uint32_t CGroupTreeDocHost::LastCategory() {
    CTavoraDoc* document = m_window.GetDocument();
    return document ? document->Workspace().m_nCategoryOID : 0;
}

void CGroupTreeDocHost::SetLastCategory(uint32_t category) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->Workspace().m_nCategoryOID = category;
}

// The leading :: is needed: inside the class the plain name finds this one-argument member, which
// hides the global function.
void CGroupTreeDocHost::ShowCoachMessage(uint32_t id) {
    ::ShowCoachMessage(id, CDlgPrompt::IconInformation, 0, QString(), &m_window);
}

bool CGroupTreeDocHost::AskCoachYesNo(uint32_t id) {
    return ShowCoachMessageYesNo(id, CDlgPrompt::IconWarning, 0, QString(), &m_window) == IDYES;
}

void CGroupTreeDocHost::RunModule(int module, uint32_t object, const std::vector<uint32_t>& files) {
    CTavoraDoc* document = m_window.GetDocument();
    if (!document)
        return;
    SCurrentSelection selection;
    selection.Kind = SCurrentSelection::Category;
    selection.ObjectId = int32_t(object);
    selection.Files = files;
    SImportExportRequest request = selection.DialogRequest();
    // Set after DialogRequest() has built the request, because that call supplies the whole struct
    // and would overwrite an earlier kind.
    request.Kind = module;
    document->RunImportExport(request);
}

void CGroupTreeDocHost::RunSelection(const std::vector<uint32_t>& files) {
    if (CTavoraDoc* document = m_window.GetDocument()) {
        SSelectionRequest request;
        request.Files = files;
        request.Flags = SelectionFlags;
        document->HandleSelectionForFiles(request);
    }
}

// Looks at the service slot on each call, so a slide show installed or removed later is noticed
// without telling the tree.
bool CGroupTreeDocHost::HasSlideShow() {
    return bool(SThumbWindowServices::Get().RunSlideShow);
}

bool CGroupTreeDocHost::HasReviewer() {
    return bool(SThumbWindowServices::Get().RunReviewer);
}

void CGroupTreeDocHost::RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) {
    // ShowSlides() is handed the engine itself, not a pointer, so a missing one must be caught
    // before it is dereferenced.
    if (CTQWinEngine* engine = Engine())
        SThumbWindowServices::ShowSlides(*engine, m_window.GetDocument(), owner, files);
}

void CGroupTreeDocHost::RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) {
    SThumbWindowServices::Review(m_window.GetDocument(), files, owner);
}

void CGroupTreeDocHost::RunSmartRename(uint32_t category, const std::vector<uint32_t>& files, QWidget* parent) {
    // The selector pairs the source kind with the OID: category 12 becomes {2, 12}, while the
    // files to rename come separately in the list.
    CDlgSmartRename::RenameFiles(m_window.GetDocument(), CQDLBlobDB::SSelector{CategorySource, category}, files,
                                 parent);
}

void CGroupTreeDocHost::RunImportExportDialog(uint32_t category) {
    if (CTavoraDoc* document = m_window.GetDocument()) {
        SCurrentSelection selection;
        selection.Kind = SCurrentSelection::Category;
        // Files stays empty and the request keeps the kind DialogRequest() gave it; RunModule()
        // differs in setting both.
        selection.ObjectId = int32_t(category);
        document->RunImportExport(selection.DialogRequest());
    }
}

void CGroupTreeDocHost::RefreshXmpCache(uint32_t category) {
    if (CTavoraDoc* document = m_window.GetDocument()) {
        SXMPCacheRequest request;
        request.Kind = SXMPCacheRequest::Category;
        request.Oids = {category};
        document->RefreshXMPCache(request);
    }
}

uint32_t CGroupTreeDocHost::FindCategory() {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return 0;
    CDlgFindGroup dialog(engine, QString(), &m_window);
    // The result is read only after OK, so a category that was found before a cancel is still
    // reported as 0.
    return dialog.exec() == QDialog::Accepted ? dialog.GetFoundGroup() : 0;
}

void CGroupTreeDocHost::EditSplashers() {
    if (CTQWinEngine* engine = Engine()) {
        CDlgGroupSplasher dialog(engine, {}, &m_window);
        dialog.exec();
    }
}

bool CGroupTreeDocHost::EditCategoryProperties(uint32_t category) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    CDlgCategoryProps dialog(category, engine, &m_window);
    return dialog.exec() == QDialog::Accepted;
}

CTQScriptManager* CGroupTreeDocHost::ScriptManager() {
    CMainFrame* frame = CMainFrame::Get();
    return frame ? frame->GetScriptManager() : nullptr;
}

// The dialog is drawn before the long call that follows, which lets no paint event through.
std::shared_ptr<void> CGroupTreeDocHost::OpenWaitDialog(const QString& caption) {
    // Returning this as a shared void pointer keeps its original deleter, so the dialog is still
    // destroyed as its own type when the caller drops the last copy.
    std::shared_ptr<CDlgWaitModal> dialog = CreateWaitDialog(caption, 0, 0, &m_window, false);
    if (auto* widget = dynamic_cast<QWidget*>(dialog.get()))
        widget->repaint();
    return dialog;
}

uint32_t CGroupTreeDocHost::AskCategoryOperation(uint32_t allowed, QWidget* parent) {
    CDlgGroupMoveCopy dialog(allowed, parent ? parent : &m_window);
    return dialog.exec() == QDialog::Accepted ? dialog.GetOperation() : 0;
}

QObject* CGroupTreeDocHost::CategoryFilesWindow(uint32_t category) {
    CTavoraDoc* document = m_window.GetDocument();
    auto* view = document ? dynamic_cast<CDBView*>(document->m_pDBView) : nullptr;
    // All three must hold: a database view, showing category content, and of this very category.
    // CGroupTreeDropTarget::DraggedFrom() relies on the null otherwise, since a window showing
    // another category would let a drop remove files from the wrong one.
    if (!view || view->GetViewContent() != ITavoraDBView::CategoryContent || view->GetShownCategory() != category)
        return nullptr;
    return view->GetThumbWindow(ITavoraDBView::CategoryContent);
}
