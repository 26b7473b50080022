#include "dbwindow/GroupWindow.h"

#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupTreeDocHost.h"
#include "document/TavoraDoc.h"
#include "shell/TQView.h"

#include <QResizeEvent>

CGroupWindow::CGroupWindow() : m_pHost(std::make_unique<CGroupTreeDocHost>(*this)) {}

// The tree goes before the host it calls.
CGroupWindow::~CGroupWindow() {
    m_pTree.reset();
}

int CGroupWindow::OnCreate() {
    if (CDBPaneWindow::OnCreate() < 0)
        return -1;
    m_pTree = std::make_unique<CGroupTree>(*m_pHost, this);
    CTQWnd::SetDlgCtrlID(m_pTree.get(), TreeId);
    m_pTree->setGeometry(rect());
    m_pTree->show();
    return 0;
}

CDBChildFrame* CGroupWindow::GetFrame() const {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* view = dynamic_cast<TQView*>(parent))
            return dynamic_cast<CDBChildFrame*>(view->GetParentFrame());
    return nullptr;
}

uint32_t CGroupWindow::GetSelectedCategory() {
    return m_pTree ? m_pTree->GetSelectedCategory() : 0;
}

bool CGroupWindow::SelectCategory(uint32_t category) {
    if (!m_pTree)
        return false;
    m_pTree->SelectCategory(category);
    return m_pTree->GetSelectedCategory() == category;
}

void CGroupWindow::ShowCategory(uint32_t category) {
    if (m_pDocument)
        m_pDocument->ShowCategoryFiles(category);
}

void CGroupWindow::OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) {
    if (m_pTree)
        m_pTree->OnDocumentUpdate(hint, object);
}

void CGroupWindow::LoadState(const CTQWorkspace&, CTavoraDoc* document) {
    m_pDocument = document;
    if (m_pTree && document)
        m_pTree->LoadTree(&document->m_WinEngine);
}

bool CGroupWindow::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (!m_pTree || !m_pTree->HandlesCommand(id))
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui) {
        ui->Enable(m_pTree->IsCommandEnabled(id));
        if (id == CGroupTree::IdShowCounts)
            ui->SetCheck(m_pTree->ShowsCounts() ? 1 : 0);
    } else if (code == CN_COMMAND && !ui && m_pTree->IsCommandEnabled(id)) {
        m_pTree->RunCommand(id);
    }
    return true;
}

void CGroupWindow::resizeEvent(QResizeEvent* event) {
    CDBPaneWindow::resizeEvent(event);
    if (m_pTree)
        m_pTree->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void CGroupWindow::focusInEvent(QFocusEvent* event) {
    CDBPaneWindow::focusInEvent(event);
    if (m_pTree)
        m_pTree->setFocus();
}
