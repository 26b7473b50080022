/*
 * Gives the document a widget to talk to and passes its calls on to the frame. Questions about the
 * pane or the selection are answered from the frame's active view at that moment, so nothing is
 * cached here.
 */
#include "match/ResultWndClient.h"

#include "match/RSContainerPane.h"
#include "match/RSOrgView.h"
#include "match/RSTab.h"
#include "match/ResultWnd.h"

#include <QMdiArea>

CResultWndClient::CResultWndClient(CResultWnd& frame) : m_frame(frame) {
    frame.GetSplitter().setParent(this);
    // Focus given to the client goes to the splitter, which passes it on to a pane.
    setFocusProxy(&frame.GetSplitter());
}

void CResultWndClient::resizeEvent(QResizeEvent* event) {
    ITavoraResultWindow::resizeEvent(event);
    // No layout manages the splitter, so it is resized by hand.
    m_frame.GetSplitter().setGeometry(rect());
}

int32_t CResultWndClient::ActivePaneKind() const {
    TQView* view = m_frame.GetActiveView();
    // Gives 7 for the originals on their view page, 6 on another page, 8 for the matches and 0 for
    // no view.
    if (auto* originals = dynamic_cast<CRSOrgView*>(view))
        return originals->GetTab().GetCurrentPage() == CRSTab::ViewPage ? 7 : 6;
    return dynamic_cast<IRSContainer*>(view) ? 8 : 0;
}

uint32_t CResultWndClient::ShownEntry() const {
    // A cleared frame still remembers its entry number, so the flag is tested first.
    return m_frame.IsCleared() ? 0 : m_frame.GetCurrentOriginal();
}

int32_t CResultWndClient::EntryId() const {
    return int32_t(m_frame.GetResultNumber());
}

void CResultWndClient::Initialize(const CTQWorkspace& workspace, int32_t entryId) {
    m_frame.ShowResultSet(workspace, uint32_t(entryId));
}

void CResultWndClient::SetTitle(const QString& title) {
    m_frame.setWindowTitle(title);
}

void CResultWndClient::Raise() {
    // Null while the frame is not in an MDI area.
    if (QMdiArea* area = m_frame.mdiArea())
        area->setActiveSubWindow(&m_frame);
    m_frame.raise();
}

void CResultWndClient::StoreLayout(CTQWorkspace& workspace) {
    m_frame.SaveLayout(workspace);
}

void CResultWndClient::Close() {
    m_frame.Close();
}

void CResultWndClient::Refresh() {
    m_frame.Refresh();
}

void CResultWndClient::GetSelectedFiles(std::vector<uint32_t>& files) {
    files.clear();
    // With no active view the matches are used too.
    if (m_frame.GetActiveView() != m_frame.GetOriginalsView()) {
        m_frame.GetSelectedMatches(files);
        return;
    }
    STQFileDescriptor original;
    if (m_frame.GetCurrentOriginalFile(original) && original.Oid != 0)
        files.push_back(original.Oid);
}

bool CResultWndClient::AnyFileSelected() {
    std::vector<uint32_t> files;
    GetSelectedFiles(files);
    return !files.empty();
}

void CResultWndClient::OnDocumentUpdate(intptr_t hint, const CDocHint* data) {
    m_frame.OnDocumentUpdate(hint, data);
}
