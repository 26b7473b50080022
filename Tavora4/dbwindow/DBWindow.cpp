#include "dbwindow/DBWindow.h"

#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBRepoTreeDocHost.h"
#include "document/TavoraDoc.h"
#include "document/TavoraRepoView.h"
#include "shell/TQView.h"

#include <QResizeEvent>

namespace {

TQView* ViewOf(const QWidget* window) {
    for (QWidget* parent = window->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* view = dynamic_cast<TQView*>(parent))
            return view;
    return nullptr;
}

} // namespace

CDBWindow::CDBWindow() : m_pHost(std::make_unique<CDBRepoTreeDocHost>(*this)) {}

// The tree goes first: it still tells its host of the watch it stops.
CDBWindow::~CDBWindow() {
    m_pTree.reset();
}

CTavoraDoc* CDBWindow::GetDocument() const {
    TQView* view = ViewOf(this);
    return view ? dynamic_cast<CTavoraDoc*>(view->GetDocument()) : nullptr;
}

CDBChildFrame* CDBWindow::GetFrame() const {
    TQView* view = ViewOf(this);
    return view ? dynamic_cast<CDBChildFrame*>(view->GetParentFrame()) : nullptr;
}

int CDBWindow::OnCreate() {
    if (CDBPaneWindow::OnCreate() < 0)
        return -1;
    m_pTree = std::make_unique<CDBRepoTree>(*m_pHost, this);
    m_pTree->setGeometry(rect());
    m_pTree->show();
    return 0;
}

void CDBWindow::resizeEvent(QResizeEvent* event) {
    CDBPaneWindow::resizeEvent(event);
    if (m_pTree)
        m_pTree->setGeometry(rect());
}

uint32_t CDBWindow::GetSelectedFolder() {
    return m_pTree ? m_pTree->GetSelectedFolder() : 0;
}

bool CDBWindow::GetSelectedFolderInfo(SRepoNodeInfo& info) {
    info = SRepoNodeInfo{};
    return m_pTree && m_pTree->GetSelectedItemInfo(info);
}

bool CDBWindow::SelectFolder(uint32_t folder) {
    if (!m_pTree)
        return false;
    m_pTree->SelectFolder(folder);
    return true;
}

bool CDBWindow::Fill(CTQWinEngine* engine, uint32_t folder) {
    return m_pTree ? m_pTree->Fill(engine, folder) : true;
}

bool CDBWindow::RunDBWiz(int32_t, const QString&, bool) {
    return false;
}

void CDBWindow::OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) {
    if (m_pTree)
        m_pTree->OnDocumentUpdate(hint, object);
}
