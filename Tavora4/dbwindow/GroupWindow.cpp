/*
 * Builds the category window and keeps its three strips, tool bar, tree and builder, in place.
 * OnCreate makes the tree first, because the builder is made from it, then the tool bar, and lays
 * everything out at the end. Later changes of size, whether from the window, the band bar or the
 * builder, come back to RecalcLayout. LoadState hands the document's engine to the tree and the
 * builder, and selections then travel through ShowCategory to the document. The builder and the
 * tool bar can be absent, so their pointers are tested before use.
 */
#include "dbwindow/GroupWindow.h"

#include "CommandIcons.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBReBar.h"
#include "dbwindow/GroupBuilderPane.h"
#include "dbwindow/GroupTree.h"
#include "dbwindow/GroupTreeDocHost.h"
#include "dbwindow/GroupWindowBuilder.h"
#include "dialogs/DlgFolderGroupHistory.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Pictures.h"
#include "shell/TQView.h"
#include "shell/TQWorkspace.h"

#include <QResizeEvent>
#include <algorithm>

namespace {

const QString ProfileSection = u"Settings\\GroupWindow"_qs;
const QString HeightKey = u"GroupBuilderHeight"_qs;
const QString StateKey = u"GroupBuilderState"_qs;

// Maximise | counts | add child, add sibling | properties, rename, remove | splashers |
// history back and forward.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CGroupWindow::ToolBarId, CSize{16, 15},
    {CGroupWindow::IdMaximizeView, 0, CGroupTree::IdShowCounts, 0, CGroupTree::IdAddChild, CGroupTree::IdAddSibling, 0,
     CGroupTree::IdProperties, CGroupTree::IdRename, CGroupTree::IdRemove, 0, CGroupTree::IdSplashers, 0,
     CGroupWindow::IdHistoryBack, CGroupWindow::IdHistoryNext});

} // namespace

// Returned by reference, so assigning to the result replaces the maker for windows created
// afterwards; CreateBuilder reads it once per window.
CGroupWindow::BuilderMaker& CGroupWindow::Builder() {
    static BuilderMaker maker = &CGroupWindowBuilder::Make;
    return maker;
}

// Replaceable like the builder's maker, but read at each drop-down, so a replacement also works
// for windows that already exist.
CGroupWindow::HistoryDialog& CGroupWindow::History() {
    static HistoryDialog dialog = [](CTQWinEngine& engine, const std::vector<uint32_t>& history, uint32_t preselect,
                                     uint32_t& chosen, QWidget* parent) {
        return CDlgFolderGroupHistory::Run(engine, history, true, preselect, chosen, parent);
    };
    return dialog;
}

// The host must exist before OnCreate, which dereferences it to make the tree.
CGroupWindow::CGroupWindow() : m_pHost(std::make_unique<CGroupTreeDocHost>(*this)) {}

// The builder and the tree go before the host they call.
CGroupWindow::~CGroupWindow() {
    // Without a tree OnCreate did not get as far as reading the profile, and storing now would
    // overwrite the user's values with the defaults.
    if (m_pTree)
        StoreBuilderState();
    // The builder was made with a reference to the tree, so it has to go before it.
    m_pBuilder.reset();
    m_pTree.reset();
}

int CGroupWindow::OnCreate() {
    if (CDBPaneWindow::OnCreate() < 0)
        return -1;
    m_pTree = std::make_unique<CGroupTree>(*m_pHost, this);
    CTQWnd::SetDlgCtrlID(m_pTree.get(), TreeId);
    m_pTree->setFrameShape(QFrame::StyledPanel);
    m_pTree->show();
    CreateBuilder();
    if (!CreateToolBar())
        return -1;
    RecalcLayout();
    return 0;
}

void CGroupWindow::CreateBuilder() {
    m_nBuilderHeight = CTQProfile::GetInt(ProfileSection, HeightKey, DefaultBuilderHeight);
    m_bBuilderMinimized = CTQProfile::GetInt(ProfileSection, StateKey, 0) != 0;
    if (const BuilderMaker& make = Builder())
        m_pBuilder = make(*m_pTree, this);
    // An empty maker, a maker that returns nothing and a pane without a widget all end here with a
    // null m_pBuilder, which is the one state the other methods test for.
    if (!m_pBuilder || !m_pBuilder->Widget())
        return m_pBuilder.reset();
    CTQWnd::SetDlgCtrlID(m_pBuilder->Widget(), BuilderId);
    m_pBuilder->SetMinimized(m_bBuilderMinimized);
    m_pBuilder->Widget()->show();
}

// Written also while the builder is minimised: restoring it brings back this height.
void CGroupWindow::StoreBuilderState() const {
    CTQProfile::WriteInt(ProfileSection, HeightKey, m_nBuilderHeight);
    CTQProfile::WriteInt(ProfileSection, StateKey, (m_pBuilder ? m_pBuilder->IsMinimized() : m_bBuilderMinimized) ? 1 : 0);
}

// Both bars stay in locals until everything has succeeded, so after a failure the members are
// still null. The tool bar is declared after the band bar that holds it and is therefore destroyed
// first on an early return.
bool CGroupWindow::CreateToolBar() {
    auto rebar = std::make_unique<CDBReBar>();
    CTQWnd::Place(rebar.get(), WS_CHILD | WS_VISIBLE, CRect(), this, RebarId);
    auto bar = std::make_unique<CTQToolBar>();
    if (!bar->CreateEx(rebar.get(), TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, {},
                       ToolBarId) ||
        !bar->LoadToolBar(ToolBarId))
        return false;
    bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar->setIconSize(QSize(16, 15));
    RegisterTavora4Pictures();
    // When the picture strips cannot be set, the buttons take the general command icons instead.
    if (!bar->SetImages(IdCategoryToolBarHot, IdCategoryToolBarNormal, 16, 15))
        CCommandIcons::Apply(bar.get(), "TQCtrlId");
    // The new style is added to the button's existing one; these two buttons show a state that is
    // on or off.
    for (const uint32_t id : {uint32_t(IdMaximizeView), uint32_t(CGroupTree::IdShowCounts)}) {
        const int index = bar->CommandToIndex(id);
        bar->SetButtonStyle(index, bar->GetButtonStyle(index) | TBBS_CHECKBOX);
    }
    for (const uint32_t id : {IdHistoryBack, IdHistoryNext}) {
        const int index = bar->CommandToIndex(id);
        bar->SetButtonStyle(index, bar->GetButtonStyle(index) | TBBS_DROPDOWN);
    }
    bar->SetOwner(this);
    rebar->AddBand(bar.get(), QString(), false);
    // m_pRebar is set only further down, so a height change reported before that lays out without
    // a bar; the RecalcLayout at the end of OnCreate then puts it right.
    rebar->SetHeightChanged([this](int) {
        RecalcLayout();
        update();
    });
    rebar->show();
    bar->show();
    m_pRebar = std::move(rebar);
    m_pToolBar = std::move(bar);
    return true;
}

// The bar spans the width plus one pixel, so its right border lies outside; the builder
// keeps its strip at the bottom and the tree takes what lies between.
void CGroupWindow::RecalcLayout() {
    // With a height of 600, a bar of 26 and a builder of 250 the tree gets 324 pixels; with the
    // builder minimised to 21 it gets 553. In a window too low for bar and builder the tree's
    // height stops at 0.
    int builder = 0;
    if (m_pBuilder)
        builder = m_pBuilder->IsMinimized() ? MinimizedBuilderHeight : m_nBuilderHeight;
    const int bar = m_pRebar ? m_pRebar->GetBarHeight() : 0;
    if (m_pRebar)
        m_pRebar->setGeometry(0, 0, width() + 1, bar);
    if (m_pTree)
        m_pTree->setGeometry(0, bar, width(), std::max(0, height() - bar - builder));
    if (m_pBuilder)
        m_pBuilder->Widget()->setGeometry(0, height() - builder, width(), builder);
    if (m_pRebar)
        m_pRebar->update();
}

// For a tracked size, rect is the address of a CRect that is read during the call and not kept.
// Only its height counts: top 400 and bottom 700 store 300. A minimise report stores nothing,
// since RecalcLayout asks the builder for its state.
void CGroupWindow::OnBuilderReport(uintptr_t report, intptr_t rect) {
    if (report == BuilderTracked && rect) {
        const auto* tracked = reinterpret_cast<const CRect*>(rect);
        m_nBuilderHeight = tracked->bottom - tracked->top;
        RecalcLayout();
    } else if (report == BuilderMinimized) {
        RecalcLayout();
    }
}

intptr_t CGroupWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Notifications end here and do not reach the base class, whether or not OnDropDown has a use
    // for them.
    if (message == WM_NOTIFY)
        return OnDropDown(lParam);
    if (message == BuilderMessage) {
        OnBuilderReport(wParam, lParam);
        return 0;
    }
    return CDBPaneWindow::WindowProc(message, wParam, lParam);
}

void CGroupWindow::resizeEvent(QResizeEvent* event) {
    CDBPaneWindow::resizeEvent(event);
    RecalcLayout();
}

void CGroupWindow::focusInEvent(QFocusEvent* event) {
    CDBPaneWindow::focusInEvent(event);
    RecalcLayout();
    if (m_pTree)
        m_pTree->setFocus();
}

// The nearest TQView above the window decides. If its frame is of another kind the result is null,
// and the search does not go further up.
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
    // The selection is read back, because the tree may not hold the category; its files are shown
    // only once it is really selected.
    if (m_pTree->GetSelectedCategory() != category)
        return false;
    ShowCategory(category);
    return true;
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
    // Stored even when it is null, so that ShowCategory and the history commands stop using the
    // previous document.
    m_pDocument = document;
    if (!m_pTree || !document)
        return;
    m_pTree->LoadTree(&document->m_WinEngine);
    if (m_pBuilder)
        m_pBuilder->SetEngine(&document->m_WinEngine);
    // The selection restored by LoadTree is shown at once; with nothing selected this passes 0.
    ShowCategory(m_pTree->GetSelectedCategory());
}

void CGroupWindow::SaveState(CTQWorkspace& workspace) {
    workspace.m_nCategoryOID = GetSelectedCategory();
}

void CGroupWindow::OnIdleUpdateCmdUI(uintptr_t, intptr_t) {
    if (m_pToolBar)
        m_pToolBar->OnIdleUpdateCmdUI(this, true);
}
