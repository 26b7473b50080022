#include "dbwindow/DBWindow.h"

#include "CommandIcons.h"
#include "KSWindowMessage.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQToolBar.h"
#include "TQToolBarResource.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBRepoTreeDocHost.h"
#include "dialogs/DlgFolderGroupHistory.h"
#include "document/DlgScanFiles.h"
#include "document/TavoraDoc.h"
#include "document/TavoraRepoView.h"
#include "res/Tavora4Pictures.h"
#include "shell/MenuIcons.h"
#include "shell/TQView.h"

#include <QFrame>
#include <QResizeEvent>

namespace {

// Maximise, friendly names, hide options | maintenance, one-click rescan, property
// editor | match external images, find folder | history back and forward.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CDBWindow::ToolBarResource, CSize{16, 15},
    {CDBWindow::IdMaximizeView, CDBWindow::IdFriendlyNames, CDBWindow::IdHideOptions, 0, CDBWindow::IdMaintenance,
     CDBWindow::IdOneClickRescan, CDBWindow::IdPropertyEditor, 0, CDBWindow::IdMatchExternal, CDBWindow::IdFindFolder,
     0, CDBWindow::IdHistoryPrevious, CDBWindow::IdHistoryNext});

TQView* ViewOf(const QWidget* window) {
    for (QWidget* parent = window->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* view = dynamic_cast<TQView*>(parent))
            return view;
    return nullptr;
}

} // namespace

CDBWindow::CDBWindow() : m_pHost(std::make_unique<CDBRepoTreeDocHost>(*this)) {}

// The tree goes first: it still tells its host of the watch it stops. A scan dialog still
// standing goes with the window.
CDBWindow::~CDBWindow() {
    m_pTree.reset();
    CDlgScanFiles::Destroy(m_pScanDialog);
}

// The program's own History dialog; the other services stay empty until their owners fill them.
SDBWindowServices& CDBWindow::Services() {
    static SDBWindowServices services = [] {
        SDBWindowServices made;
        made.RunFolderHistory = [](CTQWinEngine& engine, const std::vector<uint32_t>& history, uint32_t preselect,
                                   uint32_t& chosen, QWidget* parent) {
            return CDlgFolderGroupHistory::Run(engine, history, false, preselect, chosen, parent);
        };
        return made;
    }();
    return services;
}

uint32_t CDBWindow::ThreadMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQDBWindow_ThreadMessage"_qs);
    return message;
}

uint32_t CDBWindow::RefMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQDBWindow_RefMessage"_qs);
    return message;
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
    CTQWnd::SetDlgCtrlID(m_pTree.get(), TreeId);
    // The settings record's layout has no room for the extended folder tips option: it is
    // a profile value of its own beside the record, off unless set.
    m_pTree->SetExtendedTips(CTQProfile::GetInt(u"Settings"_qs, u"ExtendedFolderTips"_qs, 0) != 0);
    m_pTree->setFrameShape(QFrame::StyledPanel);
    m_pTree->show();
    CreateToolBar();
    if (!m_pToolBar)
        return -1;
    RecalcLayout();
    return 0;
}

void CDBWindow::CreateToolBar() {
    auto rebar = std::make_unique<QFrame>(this);
    rebar->setFrameShape(QFrame::Box);
    CTQWnd::SetDlgCtrlID(rebar.get(), RebarId);
    auto bar = std::make_unique<CTQToolBar>();
    if (!bar->CreateEx(rebar.get(), TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{0, 0, 0, 0}, ToolBarId) ||
        !bar->LoadToolBar(ToolBarResource))
        return;
    bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar->setIconSize(QSize(16, 15));
    RegisterTavora4Pictures();
    if (!bar->SetImages(IdFolderToolBarHot, IdFolderToolBarNormal, 16, 15))
        CCommandIcons::Apply(bar.get(), "TQCtrlId");
    // The folder tree's context menus show the pictures of these commands.
    CMenuIcons::AddToolBar(ToolBarResource, IdFolderToolBarHot, IdFolderToolBarNormal);
    for (uint32_t id : {IdMaximizeView, IdFriendlyNames}) {
        const int index = bar->CommandToIndex(id);
        bar->SetButtonStyle(index, bar->GetButtonStyle(index) | TBBS_CHECKBOX);
    }
    for (uint32_t id : {IdHistoryPrevious, IdHistoryNext, IdHideOptions}) {
        const int index = bar->CommandToIndex(id);
        bar->SetButtonStyle(index, bar->GetButtonStyle(index) | TBBS_DROPDOWN);
    }
    bar->SetOwner(this);
    rebar->show();
    bar->show();
    m_pRebar = std::move(rebar);
    m_pToolBar = std::move(bar);
}

// The bar spans the width plus one pixel, so its right border lies outside; the tree
// fills the rest.
void CDBWindow::RecalcLayout() {
    int barHeight = 0;
    if (m_pRebar && m_pToolBar) {
        barHeight = m_pToolBar->sizeHint().height() + 2;
        m_pRebar->setGeometry(0, 0, width() + 1, barHeight);
        m_pToolBar->setGeometry(1, 1, width() - 1, barHeight - 2);
        m_pRebar->update();
    }
    if (m_pTree)
        m_pTree->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

void CDBWindow::resizeEvent(QResizeEvent* event) {
    CDBPaneWindow::resizeEvent(event);
    RecalcLayout();
}

void CDBWindow::focusInEvent(QFocusEvent* event) {
    CDBPaneWindow::focusInEvent(event);
    RecalcLayout();
    if (m_pTree)
        m_pTree->setFocus();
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

void CDBWindow::OnDocumentUpdate(TQView*, intptr_t hint, const CDocHint* object) {
    if (m_pTree)
        m_pTree->OnDocumentUpdate(hint, object);
}

void CDBWindow::OnIdleUpdateCmdUI(uintptr_t, intptr_t) {
    if (m_pToolBar)
        m_pToolBar->OnIdleUpdateCmdUI(this, true);
}

intptr_t CDBWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_NOTIFY)
        return OnDropDown(lParam);
    if (message == ThreadMessage())
        return OnScanEnd();
    if (message == RefMessage()) {
        if (wParam == 1 && lParam)
            RunDBWiz(FolderMode, QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam)), false);
        return 0;
    }
    return CDBPaneWindow::WindowProc(message, wParam, lParam);
}
