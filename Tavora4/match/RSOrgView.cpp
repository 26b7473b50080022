/*
 * Fills the left pane of a result window with a single tab widget and passes work on to its parts.
 * Result sets go to the originals list, files to the viewer and the info strip, document updates
 * to the list and the viewer, and commands to the tab before the base view. CreateContent must
 * succeed first, then Attach, then LoadResultSet, because the later two use the tab's parts
 * without checking them.
 */
#include "match/RSOrgView.h"

#include "TQFileDescriptor.h"
#include "TQResultCodes.h"
#include "QDLLogfile.h"
#include "document/TavoraDoc.h"
#include "match/DualImagePane.h"
#include "match/RSFileInfoPane.h"
#include "match/RSOrgList.h"
#include "match/ResultWnd.h"
#include "shell/TavoraApp.h"

#include <exception>

namespace {

// A list that fails to load is left as it is; the log keeps why.
void LogLoadFailure(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"CRSOrgView");
}

} // namespace

CRSOrgView::CRSOrgView(CResultWnd* window) : m_window(window), m_tab(window) {
    // The tab is a member that also has a Qt parent. Members are destroyed before the QWidget base
    // deletes its children, and the tab leaves the child list then, so it is not deleted twice.
    m_tab.setParent(this);
    setFocusPolicy(Qt::StrongFocus);
}

CRSOrgView::~CRSOrgView() = default;

bool CRSOrgView::CreateContent() {
    return m_tab.CreateContent();
}

void CRSOrgView::Attach(CTavoraDoc* document, const CTQWorkspace& workspace) {
    m_document = document;
    m_tab.Attach(document, workspace);
}

void CRSOrgView::LoadResultSet(uint32_t resultNumber) {
    try {
        m_tab.GetOriginals()->ShowResult(resultNumber);
        if (!m_window->HasOriginals()) {
            m_tab.GetViewer()->SetViewMode(IDualImageView::SingleImage);
            // The View page is selected while both tabs still exist; only then is the Originals
            // tab taken away, so the removed page is never the current one.
            m_tab.SelectPage(CRSTab::ViewPage);
            m_tab.RemoveOriginalsPage();
        }
    } catch (const std::exception& failure) {
        LogLoadFailure(QString::fromLocal8Bit(failure.what()), __LINE__);
    } catch (...) {
        LogLoadFailure(u"..."_qs, __LINE__);
    }
}

void CRSOrgView::ShowFile(uint32_t oid, bool asOriginal) {
    STQFileDescriptor file(oid, 0);
    CTQWinEngine* engine = m_document ? m_document->GetWinEngine() : nullptr;
    // Without an address the descriptor is still passed on, so an oid of 0 reaches the slot as an
    // empty file.
    if (oid != 0 && engine && engine->GetFileURI(oid, file.URI) == TQErr::Ok)
        engine->GetFileFolder(oid, file.FolderOid);
    ShowFileDescriptor(file, asOriginal);
}

void CRSOrgView::ShowFileDescriptor(const STQFileDescriptor& file, bool asOriginal) {
    IDualImageView* viewer = m_tab.GetViewer();
    IRSFileInfoWnd* strip = m_tab.GetInfoStrip();
    if (!viewer || !strip)
        return;
    const bool originals = m_window->HasOriginals();
    if (!originals)
        viewer->SetViewMode(IDualImageView::SingleImage);
    if (asOriginal || !originals) {
        viewer->SetLeftFile(file);
        strip->SetOriginal(file);
    } else {
        viewer->SetRightFile(file, false);
        strip->SetMatch(file);
    }
}

void CRSOrgView::OnDocumentUpdate(intptr_t hint, const CDocHint* object) {
    if (IRSOrgControl* list = m_tab.GetOriginals())
        list->OnDocumentUpdate(hint, object);
    if (IDualImageView* viewer = m_tab.GetViewer())
        viewer->OnDocumentUpdate(hint, object);
}

void CRSOrgView::OnActivateView(bool active) {
    if (active)
        m_window->SelectAcceleratorTable(false);
}

bool CRSOrgView::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    return m_tab.OnCmdMsg(id, code, ui) || TQView::OnCmdMsg(id, code, ui);
}

void CRSOrgView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    m_tab.setGeometry(rect());
}

void CRSOrgView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    // The tab hands the focus on to the widget of its current page.
    m_tab.setFocus();
}
