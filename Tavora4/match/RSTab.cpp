/*
 * Runs the two pages of the left pane, the originals list and the image viewer, over a shared info
 * strip and a tab bar. SelectPage is the one place that switches pages and sets m_nCurrentPage;
 * OnTabClicked wraps it to keep the viewer's layout and the maximised state across switches. The
 * viewer talks back through a registered window message, which OnDualViewRequest turns into calls
 * on the list, the splitter or the result window. CreateContent has to come before Attach and
 * SelectPage, which use the panes unchecked.
 */
#include "match/RSTab.h"

#include "KSWindowMessage.h"
#include "TQFileDescriptor.h"
#include "TQGUIWinDefs.h"
#include "TQStringTable.h"
#include "document/TavoraDoc.h"
#include "match/DualImagePane.h"
#include "match/RSFileInfoPane.h"
#include "match/RSOrgList.h"
#include "match/ResWndSplitterWnd.h"
#include "match/ResultPaneFactory.h"
#include "match/ResultWnd.h"
#include "res/Tavora4Bitmaps.h"

#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>

namespace {

// Bitmap 724 holds the two tabs' pictures side by side, 16 pixels wide each.
enum : uint32_t { OriginalsText = 180, ViewText = 181, TabImages = 724 };

QString TabText(uint32_t id) {
    // A local static registers the texts on the first call, so they are in place before the lookup
    // below.
    static const TQStringTable::Registrar texts(u"Tavora4"_qs, {{180, u"Originals"}, {181, u"View"}});
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

template <class Pane>
std::unique_ptr<Pane> Made(const std::function<std::unique_ptr<Pane>()>& maker) {
    // An unset maker yields null, which CreateContent reports as failure.
    return maker ? maker() : nullptr;
}

void ShowPage(QWidget* page, bool shown) {
    page->setEnabled(shown);
    page->setVisible(shown);
}

} // namespace

CRSTab::CRSTab(CResultWnd* window) : m_window(window) {
    m_tabs.setParent(this);
    m_tabs.setShape(QTabBar::RoundedSouth);
    m_tabs.setDrawBase(false);
    // Pages change by a click only, so that the shown page and the current tab agree.
    m_tabs.setFocusPolicy(Qt::NoFocus);
    const QImage images = LoadTavora4Bitmap(TabImages);
    m_tabs.addTab(QIcon(QPixmap::fromImage(images.copy(0, 0, 16, images.height()))), TabText(OriginalsText));
    m_tabs.addTab(QIcon(QPixmap::fromImage(images.copy(16, 0, 16, images.height()))), TabText(ViewText));
    connect(&m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // Qt reports a click beside the tabs as -1. Once the Originals tab is gone, the View tab
        // has index 0, which would read as OriginalsPage, so the click is mapped to ViewPage.
        if (index >= 0)
            OnTabClicked(m_bOriginalsRemoved ? ViewPage : index);
    });
    setFocusPolicy(Qt::StrongFocus);
}

CRSTab::~CRSTab() = default;

bool CRSTab::CreateContent() {
    const SResultPaneFactory& factory = SResultPaneFactory::Get();
    m_list = Made(factory.Originals);
    m_viewer = Made(factory.Viewer);
    m_strip = Made(factory.InfoStrip);
    if (!m_list || !m_viewer || !m_strip)
        return false;
    Place(m_list.get(), WS_CHILD | WS_VISIBLE, CRect(), this, IdOriginals);
    Place(m_viewer.get(), WS_CHILD | WS_VISIBLE, CRect(), this, IdViewer);
    m_viewer->setWindowTitle(u"Preview"_qs);
    Place(m_strip.get(), WS_CHILD | WS_VISIBLE, CRect(), this, IdInfoStrip);
    m_strip->setWindowTitle(u"FileInfoWnd"_qs);
    // Read once here; LayoutPages reserves this height below both pages.
    m_nInfoHeight = m_strip->GetHeight();
    SelectPage(OriginalsPage);
    return true;
}

void CRSTab::Attach(CTavoraDoc* document, const CTQWorkspace& workspace) {
    m_document = document;
    m_strip->SetEngine(document ? document->GetWinEngine() : nullptr);
    SelectPage(OriginalsPage);
    m_list->Init(document, m_window);
    m_viewer->Attach(document, workspace);
    // A copy of the layout, which OnTabClicked gives back to the viewer on each return to the View
    // page.
    m_viewerLayout = workspace;
}

int CRSTab::TabOf(int32_t page) const {
    // With the Originals tab removed, ViewPage (1) sits at tab 0 and OriginalsPage has no tab.
    if (m_bOriginalsRemoved)
        return page == ViewPage ? 0 : -1;
    return page;
}

int32_t CRSTab::SelectPage(int32_t page) {
    const int32_t old = m_nCurrentPage;
    // A request for the removed list is turned into the View page, so callers need not check.
    if (page == OriginalsPage && m_bOriginalsRemoved)
        page = ViewPage;
    m_nCurrentPage = page;
    m_tabs.setCurrentIndex(TabOf(page));
    if (page == OriginalsPage) {
        ShowPage(m_viewer.get(), false);
        ShowPage(m_list.get(), true);
        m_list->setFocus();
        return old;
    }
    ShowPage(m_list.get(), false);
    STQFileDescriptor match;
    m_window->GetFocusedMatchFile(match);
    ShowPage(m_viewer.get(), true);
    m_viewer->setFocus();
    // With originals the focused match goes to the right slot, beside its original. Without them
    // the viewer shows one image, and the match takes the left slot.
    if (m_window->HasOriginals()) {
        m_viewer->SetRightFile(match, true);
    } else {
        m_viewer->SetViewMode(IDualImageView::SingleImage);
        m_viewer->SetLeftFile(match);
    }
    return old;
}

void CRSTab::RemoveOriginalsPage() {
    if (m_bOriginalsRemoved)
        return;
    ShowPage(m_list.get(), false);
    // Only the tab goes; the list object lives on hidden, so code that reaches it through m_list
    // keeps working.
    m_bOriginalsRemoved = true;
    m_tabs.removeTab(0);
}

void CRSTab::OnTabClicked(int32_t page) {
    // A click on the current tab ends here, so the stored layout and m_bReMaximize are not
    // overwritten.
    if (page == m_nCurrentPage)
        return;
    CResWndSplitterWnd& splitter = m_window->GetSplitter();
    if (page == ViewPage) {
        SelectPage(ViewPage);
        if (m_bReMaximize)
            splitter.MaximizePane(0);
        m_viewer->Attach(m_document, m_viewerLayout);
        return;
    }
    // The layout is saved before RestorePanes, while the viewer is still arranged as the user left
    // it.
    m_viewer->SaveLayout(m_viewerLayout);
    m_bReMaximize = splitter.IsPaneMaximized();
    if (m_bReMaximize) {
        splitter.RestorePanes();
        // Painting is held back while the panes change, until the list page has replaced the
        // viewer. The call that turns it on again runs in either case.
        m_viewer->setUpdatesEnabled(false);
        m_viewer->RestoreViewMode();
    }
    SelectPage(OriginalsPage);
    m_viewer->setUpdatesEnabled(true);
}

void CRSTab::SaveLayout(CTQWorkspace& workspace) {
    CResWndSplitterWnd& splitter = m_window->GetSplitter();
    // Panes are restored before saving, so the workspace receives the layout of the unmaximised
    // state. The second save keeps the tab's own copy in step with it.
    m_bReMaximize = splitter.IsPaneMaximized();
    if (m_bReMaximize)
        splitter.RestorePanes();
    m_viewer->SaveLayout(workspace);
    m_viewer->SaveLayout(m_viewerLayout);
}

// Requests 0, 4 and 6 are questions answered with 1 or 0; the others are orders and answer 0, as
// does an unknown number. Only request 1 uses column.
intptr_t CRSTab::OnDualViewRequest(uintptr_t request, intptr_t column) {
    CResWndSplitterWnd& splitter = m_window->GetSplitter();
    switch (request) {
    case 0:
        return splitter.IsPaneMaximized() ? 1 : 0;
    case 1:
        splitter.MaximizePane(int(column));
        return 0;
    case 2:
        splitter.RestorePanes();
        return 0;
    case 3:
        m_window->PostSwitchPanes();
        return 0;
    case 4:
        return m_list->HasPrevious() ? 1 : 0;
    case 5:
        m_list->SelectPrevious();
        return 0;
    case 6:
        return m_list->HasNext() ? 1 : 0;
    case 7:
        m_list->SelectNext();
        return 0;
    case 8:
        m_window->NextMatch();
        return 0;
    case 9:
        m_window->PreviousMatch();
        return 0;
    default:
        return 0;
    }
}

uint32_t CRSTab::DualViewMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"TQDualView"_qs);
    return message;
}

intptr_t CRSTab::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The message number is obtained at run time, so it cannot be a case label.
    if (message == DualViewMessage())
        return OnDualViewRequest(wParam, lParam);
    return CTQWnd::WindowProc(message, wParam, lParam);
}

bool CRSTab::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The viewer gets commands only while its page is shown, and before the list; the list is
    // asked on either page. The null checks cover commands that arrive before CreateContent.
    if (m_nCurrentPage == ViewPage && m_viewer && m_viewer->OnCmdMsg(id, code, ui))
        return true;
    if (m_list && m_list->OnCmdMsg(id, code, ui))
        return true;
    return CTQWnd::OnCmdMsg(id, code, ui);
}

void CRSTab::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    LayoutPages();
}

void CRSTab::focusInEvent(QFocusEvent* event) {
    CTQWnd::focusInEvent(event);
    m_tabs.setCurrentIndex(TabOf(m_nCurrentPage));
    QWidget* page = m_nCurrentPage == OriginalsPage ? static_cast<QWidget*>(m_list.get()) : m_viewer.get();
    if (page)
        page->setFocus();
}

// The pages share the area above the tabs; the strip takes the bottom of that area.
void CRSTab::LayoutPages() {
    const int tabHeight = m_tabs.sizeHint().height();
    m_tabs.setGeometry(0, height() - tabHeight, width(), tabHeight);
    // A resize can come before CreateContent; the tab bar is placed by then, and the rest waits
    // for the panes.
    if (!m_list || !m_viewer || !m_strip)
        return;
    const QRect area(0, 0, width(), std::max(0, height() - tabHeight));
    // In a pane 600 high with tabs of 24 and a strip of 60, the area is 576 high and the pages get
    // 515. The strip starts at 515 and ends at 574, leaving one pixel row above the tabs. In a
    // very low pane the page height stops at 0.
    const int pageHeight = std::max(0, area.height() - m_nInfoHeight - 1);
    m_list->setGeometry(area.left(), area.top(), area.width(), pageHeight);
    m_viewer->setGeometry(area.left(), area.top(), area.width(), pageHeight);
    m_strip->setGeometry(area.left(), area.top() + std::max(0, area.height() - m_nInfoHeight - 1), area.width(),
                         m_nInfoHeight);
}
