/*
 * Hosts four pane windows as tab pages and keeps the left pane's width, the focus and the enabled
 * state in step with the current page. Clicks arrive through currentChanged and program switches
 * through SelectTab, but both end in SelectTab, which records the width of the tab being left
 * before it applies the new one. The document and frame are looked up through the view at each use
 * and may be null, so the steps that need them are skipped then. Requests from the preview come in
 * as registered messages in event() and go on to the frame or the thumbnail window.
 */
#include "dbwindow/DBRepoTab.h"

#include "DlgPrompt.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBWindow.h"
#include "dbwindow/GroupWindow.h"
#include "dbwindow/ImgPreview.h"
#include "dbwindow/SelWindow.h"
#include "document/TavoraCategoryAssignment.h"
#include "document/TavoraDBView.h"
#include "document/TavoraDoc.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"

#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>

namespace {

constexpr intptr_t RefreshAllHint = 12;
constexpr uint32_t IdSwitchPanes = 32818;
constexpr int IconWidth = 16;
constexpr int IconHeight = 15;
constexpr int ReadOnlyIcon = 1;

// The tab texts and icons, in tab order.
struct STab {
    uint32_t text;
    int icon;
};
// The order must match ETab, because SelectTab passes the tab number straight to setCurrentIndex.
// Icon 1 is left out here: LoadState puts it on the folder tab for a read-only database.
constexpr STab Tabs[] = {{130, 0}, {131, 2}, {126, 3}, {132, 4}};

} // namespace

QIcon CDBRepoTab::StripIcon(int index) {
    RegisterTavora4Pictures();
    const QIcon strip = CTQResources::Icon(IdRepoTabStrip);
    const QPixmap all = strip.pixmap(QSize(IconWidth * 5, IconHeight));
    return QIcon(all.copy(index * IconWidth, 0, IconWidth, IconHeight));
}

namespace {

// An empty maker means the default window; a maker that returns null makes CreateWindows fail.
template <class Window> std::unique_ptr<Window> Make(const std::function<std::unique_ptr<Window>()>& maker) {
    return maker ? maker() : std::make_unique<Window>();
}

} // namespace

CDBRepoTab::SWindowMakers& CDBRepoTab::WindowMakers() {
    // Read while a tab control is constructed, so makers put in later affect only controls made
    // after that.
    static SWindowMakers makers;
    return makers;
}

uint32_t CDBRepoTab::PreviewMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQImgPreview"_qs);
    return message;
}

uint32_t CDBRepoTab::ThumbWindowMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ThumbPropWndMsg"_qs);
    return message;
}

CDBRepoTab::CDBRepoTab(TQView& view) : m_view(view) {
    setTabPosition(QTabWidget::South);
    setDocumentMode(false);
    if (CTavoraApp* app = TavoraApp())
        tabBar()->setFont(app->GetResourceCache().GUIFont);
    m_bCreated = CreateWindows();
    if (m_bCreated)
        InsertTabs();
    // Connected after the tabs are in, because adding the first page already changes the current
    // index and would run the handler.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { OnCurrentChanged(index); });
}

// The windows go before the control: what their removal changes of the current page is no
// switch of the user's.
CDBRepoTab::~CDBRepoTab() {
    // This has to happen in the destructor's body, as the window members are released only after
    // it and a handler still connected could reach windows already destroyed. Each window is also
    // a Qt child of the tab control, but a deleted child leaves its parent, so it is not deleted
    // twice.
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
}

bool CDBRepoTab::CreateWindows() {
    const SWindowMakers& makers = WindowMakers();
    m_pFolderWindow = Make(makers.Folder);
    m_pCategoryWindow = Make(makers.Category);
    m_pPreview = Make(makers.Preview);
    m_pSelectionWindow = Make(makers.Selection);
    const std::pair<CDBPaneWindow*, const char16_t*> windows[] = {
        {m_pFolderWindow.get(), u"DBWindow"},
        {m_pCategoryWindow.get(), u"Categories"},
        {m_pPreview.get(), u"Preview"},
        {m_pSelectionWindow.get(), u"Selections"}};
    // Paired with the windows above by index, which is not the tab order: entry 2 is the preview
    // with id 1203, although its tab is 3.
    constexpr uint32_t ids[] = {IdFolderWindow, IdCategoryWindow, IdPreview, IdSelectionWindow};
    for (size_t i = 0; i < std::size(windows); ++i) {
        CDBPaneWindow* window = windows[i].first;
        if (!window)
            return false;
        window->setWindowTitle(QString::fromUtf16(windows[i].second));
        if (!window->Create(WS_CHILD | WS_VISIBLE, CRect(), this, ids[i]))
            return false;
    }
    return true;
}

void CDBRepoTab::InsertTabs() {
    RegisterTavora4Strings();
    CDBPaneWindow* const windows[] = {m_pFolderWindow.get(), m_pCategoryWindow.get(),
                                      m_pSelectionWindow.get(), m_pPreview.get()};
    for (size_t tab = 0; tab < std::size(Tabs); ++tab)
        addTab(windows[tab], StripIcon(Tabs[tab].icon), LoadTavora4String(Tabs[tab].text));
}

// An unknown number gives null, including the -1 that QTabWidget reports when no page is current;
// SelectTab then changes nothing.
CDBPaneWindow* CDBRepoTab::GetTabWindow(int32_t tab) const {
    switch (tab) {
    case FolderTab: return m_pFolderWindow.get();
    case CategoryTab: return m_pCategoryWindow.get();
    case SelectionTab: return m_pSelectionWindow.get();
    case PreviewTab: return m_pPreview.get();
    default: return nullptr;
    }
}

CTavoraDoc* CDBRepoTab::Document() const {
    return dynamic_cast<CTavoraDoc*>(m_view.GetDocument());
}

CDBChildFrame* CDBRepoTab::Frame() const {
    return dynamic_cast<CDBChildFrame*>(m_view.GetParentFrame());
}

// Returns a reference so that the same choice serves reading and storing. A number outside the
// tabs falls to the folder tab's width.
int32_t& CDBRepoTab::StoredWidth(CTQWorkspace& workspace, int32_t tab) const {
    switch (tab) {
    case CategoryTab: return workspace.m_nPaneWidth1;
    case SelectionTab: return workspace.m_nPaneWidth2;
    case PreviewTab: return workspace.m_nPaneWidth3;
    default: return workspace.m_nPaneWidth0;
    }
}

int32_t CDBRepoTab::SelectTab(int32_t tab) {
    const int32_t previous = m_nCurrentTab;
    CDBPaneWindow* window = GetTabWindow(tab);
    if (!window)
        return previous;
    CTavoraDoc* document = Document();
    // The assignment dialog stays out of the way while the panes change beneath it; its
    // window only goes, the files it works on stay.
    ITavoraCategoryAssignment* dialog = document && document->IsCategoryAssignmentShown()
                                            ? document->GetCategoryAssignmentDialog()
                                            : nullptr;
    if (dialog)
        dialog->ShowWindow(false);
    CDBChildFrame* frame = Frame();
    // Runs while m_nCurrentTab still names the tab being left. Leaving the folders at 240 for
    // categories last seen at 300 stores 240 in m_nPaneWidth0, and the pane is later set to 300
    // from m_nPaneWidth1. A stored width of 0 leaves the pane as it is.
    if (frame && document && !frame->IsPaneMaximized() && frame->GetLeftPaneWidth() > 0)
        StoredWidth(document->m_Workspace, m_nCurrentTab) = frame->GetLeftPaneWidth();
    m_nCurrentTab = tab;
    // setCurrentIndex emits currentChanged before it returns; without the flag the handler would
    // move the focus before the window has its width and is enabled.
    m_bSelecting = true;
    setCurrentIndex(tab);
    m_bSelecting = false;
    for (int32_t other = FolderTab; other <= PreviewTab; ++other)
        if (other != tab)
            GetTabWindow(other)->setEnabled(false);
    if (frame && document && StoredWidth(document->m_Workspace, tab) > 0)
        frame->SetLeftPaneWidth(StoredWidth(document->m_Workspace, tab));
    // Comes before setFocus, since Qt gives no focus to a disabled widget and an earlier switch
    // may have disabled this one.
    window->setEnabled(true);
    window->show();
    window->setFocus();
    if (tab == CategoryTab) {
        // Category 0 stands for no selection and leaves the database view unchanged.
        if (const uint32_t category = m_pCategoryWindow->GetSelectedCategory(); category != 0) {
            m_pCategoryWindow->SelectCategory(category);
            if (document)
                document->ShowCategoryInView(category);
        }
    } else if (tab == PreviewTab) {
        m_pPreview->SetImage(document ? document->GetFocusedFile() : 0, true);
    }
    if (dialog)
        dialog->ShowWindow(true);
    return previous;
}

// A tab the user picked; one picked by SelectTab itself is done already.
void CDBRepoTab::OnCurrentChanged(int index) {
    if (m_bSelecting)
        return;
    if (index != m_nCurrentTab) {
        // The coach messages start at the categories tab, so tab 3 takes entry 2, which is 12975.
        // The range check also keeps -1 out of the array.
        if (index > FolderTab && index <= PreviewTab)
            ShowCoachMessage(CoachMessages[index - 1]);
        SelectTab(index);
    }
    // Reads m_nCurrentTab and not index, because SelectTab may have refused the index and kept the
    // old tab.
    if (CDBPaneWindow* window = GetTabWindow(m_nCurrentTab))
        window->setFocus();
}

void CDBRepoTab::LoadState(const CTQWorkspace& workspace) {
    CTavoraDoc* document = Document();
    // Either source is enough: the flag in the layout or an engine that cannot be changed.
    const bool readOnly = workspace.m_bReadOnly != 0 || (document && !document->m_WinEngine.IsMutable());
    setTabIcon(FolderTab, StripIcon(readOnly ? ReadOnlyIcon : Tabs[FolderTab].icon));
    m_pPreview->LoadState(workspace, document);
    m_pCategoryWindow->LoadState(workspace, document);
    m_pSelectionWindow->LoadState(workspace, document);
    // Set before SelectTab, which first records the pane's present width for the tab being left.
    // On a new control that is the folder tab, and the frame's starting width would be stored as
    // the folder's width in the document's layout.
    if (CDBChildFrame* frame = Frame(); frame && workspace.m_nPaneWidth0 > 0)
        frame->SetLeftPaneWidth(workspace.m_nPaneWidth0);
    SelectTab(FolderTab);
}

// The preview is never where the next open starts. A maximised pane's width is no width
// of a tab: it is not stored, as a tab switch stores none while maximised.
void CDBRepoTab::SaveState(CTQWorkspace& workspace) {
    // Only the tab number is replaced: with the preview current at a width of 260, m_nActiveTree
    // becomes 0 while 260 still goes to m_nPaneWidth3.
    workspace.m_nActiveTree = m_nCurrentTab == PreviewTab ? FolderTab : m_nCurrentTab;
    CDBChildFrame* frame = Frame();
    if (frame && !frame->IsPaneMaximized() && frame->GetLeftPaneWidth() > 0)
        StoredWidth(workspace, m_nCurrentTab) = frame->GetLeftPaneWidth();
    m_pPreview->SaveState(workspace);
    m_pCategoryWindow->SaveState(workspace);
    m_pSelectionWindow->SaveState(workspace);
}

void CDBRepoTab::OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) {
    // The switch comes first, so the windows receive this update with the folder tab already
    // current.
    if (hint == RefreshAllHint)
        SelectTab(FolderTab);
    for (CDBPaneWindow* window : {static_cast<CDBPaneWindow*>(m_pFolderWindow.get()),
                                  static_cast<CDBPaneWindow*>(m_pCategoryWindow.get()),
                                  static_cast<CDBPaneWindow*>(m_pPreview.get()),
                                  static_cast<CDBPaneWindow*>(m_pSelectionWindow.get())})
        if (window)
            window->OnDocumentUpdate(sender, hint, object);
}

bool CDBRepoTab::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // Only the current tab's window is asked; false tells the caller that it did not take the
    // command.
    CDBPaneWindow* window = GetTabWindow(m_nCurrentTab);
    return window && window->OnCmdMsg(id, code, ui);
}

QObject* CDBRepoTab::ThumbWindow() const {
    CTavoraDoc* document = Document();
    ITavoraDBView* view = document ? document->m_pDBView : nullptr;
    if (!view)
        return nullptr;
    const int32_t content = view->GetViewContent();
    const bool thumbnails = content == ITavoraDBView::FolderContent ||
                            content == ITavoraDBView::CategoryContent ||
                            content == ITavoraDBView::BookmarkContent;
    return thumbnails ? view->GetThumbWindow(content) : nullptr;
}

intptr_t CDBRepoTab::SendToThumbWindow(uintptr_t request) const {
    QObject* window = ThumbWindow();
    if (!window)
        return 0;
    // No window, no reply and a reply of 0 all look the same to the caller.
    return KSWindowMessageEvent::Send(window, ThumbWindowMessage(), request, 0).value_or(0);
}

// The preview's request numbers differ from those of the thumbnail window: 4 and 5 are sent as 5,
// 6 as 3, 7 as 2, 8 as 7 and 9 as 8. Only 0, 4, 5 and 8 can return something other than 0; without
// a frame, 0 to 2 do nothing and return 0.
intptr_t CDBRepoTab::OnPreviewRequest(uintptr_t request, intptr_t argument) {
    CDBChildFrame* frame = Frame();
    switch (request) {
    case 0:
        return frame && frame->IsPaneMaximized() ? 1 : 0;
    case 1:
        if (frame)
            frame->MaximizePane(int(argument));
        return 0;
    case 2:
        if (frame)
            frame->RestorePanes();
        return 0;
    case 3:
        // Posted, so that the panes switch after the preview's handler returned.
        CTQGUIMessages::PostCommand(IdSwitchPanes);
        return 0;
    case 4:
    case 5:
        return SendToThumbWindow(5);
    case 6:
        SendToThumbWindow(3);
        return 0;
    case 7:
        SendToThumbWindow(2);
        return 0;
    case 8:
        return SendToThumbWindow(7);
    case 9:
        SendToThumbWindow(8);
        return 0;
    default:
        return 0;
    }
}

void CDBRepoTab::PlacePages() {
    auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!pages)
        return;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    // A style area of 200 x 300 at the origin becomes 202 x 299 starting at x = -1.
    pages->setGeometry(area.adjusted(-1, 0, 1, -1));
}

bool CDBRepoTab::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto& message = static_cast<KSWindowMessageEvent&>(*event);
        if (message.Message() != PreviewMessage())
            return false;
        message.SetReply(OnPreviewRequest(message.WParam(), message.LParam()));
        return true;
    }
    // The control keeps no focus itself but hands it to the current window, and the base class
    // never sees the event.
    if (event->type() == QEvent::FocusIn) {
        if (CDBPaneWindow* window = GetTabWindow(m_nCurrentTab))
            window->setFocus();
        return true;
    }
    // The base class goes first because it lays out the page area itself on these events and would
    // undo PlacePages if it ran afterwards.
    const bool handled = QTabWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
        PlacePages();
        break;
    default:
        break;
    }
    return handled;
}
