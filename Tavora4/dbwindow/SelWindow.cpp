// The selection window: its band bar with the tool bar, the tree below it, and the two
// commands of its own.
#include "dbwindow/SelWindow.h"

#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQSelector.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "dbwindow/PaneToolBar.h"
#include "dbwindow/SelTree.h"
#include "dbwindow/SelTreeDocHost.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Pictures.h"
#include "shell/IdleLock.h"
#include "shell/MenuIcons.h"

#include <QResizeEvent>
#include <algorithm>

namespace {

// Stacks a band bar over the tree and forwards commands, document hints and focus to the tree.
// OnCreate builds the bar, the tool bar and the tree in that order; m_pTree is empty until then,
// so methods that use it test it first. OnCmdMsg offers a command to the tree and then to
// OwnCommand. LoadState supplies the document, without which the selection builder stays disabled.
const CTQToolBarResource::Registrar Buttons(u"Tavora4"_qs, CSelWindow::ToolBarId, CSize{16, 15},
                                            {CSelTree::IdNewTemplate, CSelTree::IdRenameTemplate,
                                             CSelTree::IdDeleteTemplate, 0, CSelTree::IdRun});

} // namespace

// The host is made here because the tree, created later in OnCreate, takes a reference to it.
CSelWindow::CSelWindow()
    : m_pHost(std::make_unique<CSelTreeDocHost>(*this)), m_toolBar(std::make_unique<CTQToolBar>()) {}

// The tree goes before the host it calls.
CSelWindow::~CSelWindow() {
    // Member order alone would destroy the tree after m_toolBar and m_rebar; the reset takes it
    // down while both still exist.
    m_pTree.reset();
}

int CSelWindow::OnCreate() {
    if (CDBPaneWindow::OnCreate() < 0)
        return -1;
    CTQWnd::Place(&m_rebar, WS_CHILD | WS_VISIBLE, CRect(), this, IdReBar);
    m_rebar.show();
    // The height can change before the tree exists, which is why LayOut tests m_pTree.
    m_rebar.SetHeightChanged([this](int) {
        LayOut();
        update();
    });
    if (!CreateToolBar())
        return -1;
    m_rebar.AddBand(m_toolBar.get(), QString(), true);
    // The tree has both a Qt parent and a unique_ptr. Deleting it through the pointer also removes
    // it from the parent's children, so it is not deleted twice.
    m_pTree = std::make_unique<CSelTree>(*m_pHost, this);
    CTQWnd::SetDlgCtrlID(m_pTree.get(), CSelTree::TreeId);
    m_pTree->setFrameShape(QFrame::StyledPanel);
    m_pTree->show();
    LayOut();
    return 0;
}

bool CSelWindow::CreateToolBar() {
    if (!CreatePaneToolBar(*m_toolBar, &m_rebar, ToolBarId, IdSelToolBarHot, IdSelToolBarNormal, this))
        return false;
    // The context menus show the pictures of these commands.
    CMenuIcons::AddToolBar(ToolBarId, IdSelToolBarHot, IdSelToolBarNormal);
    return true;
}

// The bar one pixel wider than the window, the tree over the rest.
void CSelWindow::LayOut() {
    const int bar = m_rebar.GetBarHeight();
    m_rebar.setGeometry(0, 0, width() + 1, bar);
    // With a height of 200 and a bar of 28 the tree gets 172; with a height of 20 the difference
    // is -8 and the tree gets 0.
    if (m_pTree)
        m_pTree->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

int32_t CSelWindow::GetSelectedHistoryEntry() {
    return m_pTree ? m_pTree->GetSelectedHistoryEntry() : 0;
}

uint32_t CSelWindow::GetSelectedPersistentSelection() {
    return m_pTree ? m_pTree->GetSelectedPersistentSelection() : 0;
}

bool CSelWindow::IsBookmarksSelected() {
    return m_pTree && m_pTree->IsBookmarksSelected();
}

void CSelWindow::OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) {
    if (m_pTree)
        m_pTree->OnDocumentUpdate(hint, object);
}

void CSelWindow::LoadState(const CTQWorkspace&, CTavoraDoc* document) {
    // Set before the tree loads, so GetDocument already returns the new document during that call.
    m_pDocument = document;
    if (m_pTree)
        m_pTree->LoadState();
}

// The tree first, then the window's own commands.
bool CSelWindow::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_pTree && m_pTree->HandlesCommand(id)) {
        if (code == CN_UPDATE_COMMAND_UI && ui)
            m_pTree->UpdateCommand(id, *ui);
        else if (code == CN_COMMAND && !ui)
            m_pTree->RunCommand(id);
        // A command the tree handles is claimed whatever the code, so it does not reach
        // OwnCommand.
        return true;
    }
    return OwnCommand(id, code, ui);
}

void CSelWindow::OnIdleUpdateCmdUI(uintptr_t, intptr_t) {
    if (m_toolBar)
        m_toolBar->OnIdleUpdateCmdUI(this, true);
}

bool CSelWindow::OwnCommand(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdNewSelection && id != IdSelectionBuilder)
        return false;
    // The state is worked out again when a command runs, not only when its button is updated: a
    // disabled command is consumed without effect.
    const bool enabled = !CIdleLock::IsHeld() && (id == IdNewSelection || CanRunSelectionBuilder());
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(enabled);
    else if (code == CN_COMMAND && !ui && enabled && id == IdSelectionBuilder)
        RunSelectionBuilder();
    return true;
}

bool CSelWindow::CanRunSelectionBuilder() const {
    // RunSelectionBuilder uses the document and the service untested and relies on this check.
    return m_pDocument && CTavoraDoc::Services().RunSelectionBuilder;
}

// The builder edits a selector of its own: what it makes is stored by the builder, not here.
void CSelWindow::RunSelectionBuilder() {
    CTQSelector selector;
    QString startPage;
    CTavoraDoc::Services().RunSelectionBuilder(m_pDocument->m_WinEngine, selector, startPage, {}, false);
}

void CSelWindow::resizeEvent(QResizeEvent* event) {
    CDBPaneWindow::resizeEvent(event);
    LayOut();
}

void CSelWindow::focusInEvent(QFocusEvent* event) {
    CDBPaneWindow::focusInEvent(event);
    // Passing the focus on also makes the tree show its current item again, through its own
    // focusInEvent.
    if (m_pTree)
        m_pTree->setFocus();
}
