/*
 * Connects the expression builder with the category window in both directions. Calls from the
 * window are passed down to the builder, and the builder's reports, key table requests and coach
 * messages come back up through the host interface. Make is the way in: it returns an object only
 * when the builder's window exists, and the forwarding methods rely on that.
 */
#include "dbwindow/GroupWindowBuilder.h"

#include "DlgPrompt.h"
#include "TQGUIWinDefs.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/GroupBuilder.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupWindow.h"

std::unique_ptr<IGroupBuilderPane> CGroupWindowBuilder::Make(CGroupTree& tree, QWidget* parent) {
    auto* window = dynamic_cast<CGroupWindow*>(parent);
    if (!window)
        return nullptr;
    auto builder = std::make_unique<CGroupWindowBuilder>(tree, *window);
    // The constructor cannot return a failure, so a null widget tells of it.
    if (!builder->Widget())
        return nullptr;
    return builder;
}

// m_window is initialised before the builder receives this object as its host, so a call back
// during Create finds the window set.
CGroupWindowBuilder::CGroupWindowBuilder(CGroupTree& tree, CGroupWindow& window)
    : m_window(window), m_pBuilder(std::make_unique<CGroupBuilder>(&tree, tree.Engine(), *this)) {
    // A provisional place: the window's RecalcLayout sets the final one.
    const CRect place{0, 0, window.width(), CGroupWindow::DefaultBuilderHeight};
    if (!m_pBuilder->Create(WS_CHILD | WS_VISIBLE, place, &window, CGroupBuilder::ControlId))
        m_pBuilder.reset();
}

// The builder goes first: its last focus change may still reach this host.
CGroupWindowBuilder::~CGroupWindowBuilder() {
    m_pBuilder.reset();
}

QWidget* CGroupWindowBuilder::Widget() {
    return m_pBuilder.get();
}

// Like the other forwarding methods this does not test m_pBuilder, which is null after a failed
// Create.
void CGroupWindowBuilder::SetMinimized(bool minimized) {
    m_pBuilder->SetMinimized(minimized);
}

bool CGroupWindowBuilder::IsMinimized() const {
    return m_pBuilder->IsMinimized();
}

bool CGroupWindowBuilder::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    return m_pBuilder->OnCmdMsg(id, code, ui);
}

void CGroupWindowBuilder::SetEngine(CTQWinEngine* engine) {
    m_pBuilder->SetEngine(engine);
}

void CGroupWindowBuilder::OnBuilderMessage(uintptr_t wParam, intptr_t lParam) {
    m_window.OnBuilderReport(wParam, lParam);
}

// Only the database frame carries the builder's keys; a window elsewhere has none.
void CGroupWindowBuilder::SetAccelTable(uint32_t id) {
    if (CDBChildFrame* frame = m_window.GetFrame())
        frame->SetAccelTable(id);
}

void CGroupWindowBuilder::ClearAccelTable() {
    if (CDBChildFrame* frame = m_window.GetFrame())
        frame->ClearAccelTable();
}

void CGroupWindowBuilder::ShowCoachMessage(uint32_t id) {
    ::ShowCoachMessage(id, CDlgPrompt::IconInformation, 0, QString(), &m_window);
}
