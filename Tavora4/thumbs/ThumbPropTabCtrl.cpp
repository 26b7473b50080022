/*
 * Holds the property window's pages and keeps one of them shown and enabled. Create makes the HTML
 * panels' windows, inserts the tabs in page order and only then connects the signals. A tab chosen
 * by the user goes through OnCurrentChanged to the window's SelectPage, which comes back to
 * ShowPage to do the switch. ShowPage can also be called directly, and m_showing keeps its own tab
 * change from being taken for the user's. Commands go to the page in m_page, as long as it is
 * enabled.
 */
#include "thumbs/ThumbPropTabCtrl.h"

#include "KSWindowMessageEvent.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQWnd.h"
#include "res/Tavora4Strings.h"
#include "thumbs/ThumbPropEXIFEdit.h"
#include "thumbs/ThumbPropGroupListBox.h"
#include "thumbs/ThumbPropIPTCEdit.h"
#include "thumbs/ThumbPropImagePage.h"
#include "thumbs/ThumbPropUser.h"
#include "thumbs/ThumbPropWnd.h"
#include "thumbs/ThumbPropXMPEdit.h"

#include <QApplication>
#include <QTabBar>

namespace {

// The tab texts by page, and the format of the user pages' texts.
constexpr uint32_t TabText[] = {6250, 6251, 6252, 6253, 6254};
constexpr uint32_t UserTabText = 6255;
// The child ids of the pages by page index.
constexpr uint32_t PageIds[CThumbPropTabCtrl::PageCount] = {101, 103, 104, 102, 105, 200, 201, 202};

} // namespace

// The page objects live as long as the control; Create makes their windows.
CThumbPropTabCtrl::CThumbPropTabCtrl(CThumbPropWnd& window)
    : m_window(window), m_properties(std::make_unique<CThumbPropImagePage>()),
      m_iptc(std::make_unique<CThumbPropIPTCEdit>()), m_exif(std::make_unique<CThumbPropEXIFEdit>()),
      m_categories(std::make_unique<CThumbPropGroupListBox>()),
      m_xmp(std::make_unique<CThumbPropXMPEdit>()) {
    // The user pages get the indexes 0 to 2, which pick their templates.
    for (int i = 0; i < int(m_users.size()); ++i)
        m_users[size_t(i)] = std::make_unique<CThumbPropUser>(i);
    // These are plain pointers into the unique_ptr members above, which own the panels; the list
    // must not outlive or delete them.
    m_panels = {m_iptc.get(), m_exif.get(), m_xmp.get(), m_users[0].get(), m_users[1].get(),
                m_users[2].get()};
    setTabPosition(QTabWidget::South);
    setFont(QApplication::font());
}

// The pages go before the tab widget's own children; the tab changes their removal makes
// are no choice of the user.
CThumbPropTabCtrl::~CThumbPropTabCtrl() {
    blockSignals(true);
}

bool CThumbPropTabCtrl::Create() {
    const CRect none{0, 0, 0, 0};
    // The pages are made in the order of their ids' creation: properties, IPTC, EXIF,
    // categories, XMP and the user pages.
    constexpr uint32_t Style = WS_CHILD;
    // The panels' windows come before the tabs, so a failure here returns with no tab inserted and
    // count() still 0.
    if (!m_iptc->Create(Style, none, this, PageIds[PageIPTC]) ||
        !m_exif->Create(Style, none, this, PageIds[PageEXIF]) ||
        !m_xmp->Create(Style, none, this, PageIds[PageXMP]))
        return false;
    for (int i = 0; i < int(m_users.size()); ++i)
        if (!m_users[size_t(i)]->Create(Style, none, this, PageIds[PageUser1 + i]))
            return false;
    // The insertions must run in ascending page order: the rest of the class uses the page number
    // as the tab index, and a tab can only land at its index when the earlier ones exist.
    Insert(*m_properties, PageProperties, PageIds[PageProperties]);
    Insert(*m_iptc, PageIPTC, PageIds[PageIPTC]);
    Insert(*m_exif, PageEXIF, PageIds[PageEXIF]);
    Insert(*m_categories, PageCategories, PageIds[PageCategories]);
    Insert(*m_xmp, PageXMP, PageIds[PageXMP]);
    for (int i = 0; i < int(m_users.size()); ++i)
        Insert(*m_users[size_t(i)], PageUser1 + i, PageIds[PageUser1 + i]);
    for (int page = 0; page < PageCount; ++page)
        GetPageWindow(page)->setEnabled(page == PageProperties);
    connect(this, &QTabWidget::currentChanged, this, &CThumbPropTabCtrl::OnCurrentChanged);
    connect(m_categories.get(), &QAbstractItemView::doubleClicked, this,
            &CThumbPropTabCtrl::OnCategoryDoubleClick);
    return true;
}

void CThumbPropTabCtrl::Insert(QWidget& page, int index, uint32_t id) {
    CTQWnd::SetDlgCtrlID(&page, id);
    // User pages are numbered from 1 in their text: index 6 gives 6 - 5 + 1 = 2.
    const QString text = index < PageUser1 ? LoadTavora4String(TabText[index])
                                           : TQFormat(LoadTavora4String(UserTabText), index - PageUser1 + 1);
    // Inserting the first tab makes it current, which would otherwise emit currentChanged.
    const QSignalBlocker quiet(this);
    insertTab(index, &page, text);
}

QWidget* CThumbPropTabCtrl::GetPageWindow(int page) const {
    return page >= 0 && page < count() ? widget(page) : nullptr;
}

QWidget* CThumbPropTabCtrl::GetDlgItem(uint32_t id) const {
    for (int page = 0; page < count(); ++page)
        if (CTQWnd::GetDlgCtrlID(widget(page)) == id)
            return widget(page);
    return nullptr;
}

CThumbPropHTMLBase* CThumbPropTabCtrl::Panel(int page) const {
    switch (page) {
    case PageIPTC:
        return m_iptc.get();
    case PageEXIF:
        return m_exif.get();
    case PageXMP:
        return m_xmp.get();
    default:
        // Pages 5, 6 and 7 map to users 0, 1 and 2; the properties and categories pages and
        // indexes out of range give null.
        return page >= PageUser1 && page < PageCount ? m_users[size_t(page - PageUser1)].get() : nullptr;
    }
}

void CThumbPropTabCtrl::ShowPage(int page) {
    // The page is remembered even when there are no tabs yet, so a later ShowPage(GetCurPage())
    // can still bring it up.
    m_page = page;
    if (count() == 0)
        return;
    for (int other = 0; other < count(); ++other) {
        if (other == page)
            continue;
        widget(other)->hide();
        widget(other)->setEnabled(false);
    }
    // setCurrentIndex emits currentChanged before it returns. Without the flag OnCurrentChanged
    // would show a coach message and enter SelectPage again.
    m_showing = true;
    setCurrentIndex(page);
    m_showing = false;
    if (QWidget* shown = GetPageWindow(page)) {
        // Done explicitly because setCurrentIndex does nothing for a tab that is already current,
        // while its page may have been hidden and disabled in the meantime.
        shown->setEnabled(true);
        shown->show();
    }
}

// The user chose a tab: the page's coach message, then the window's page change.
void CThumbPropTabCtrl::OnCurrentChanged(int index) {
    // Qt reports index -1 when no tab is current.
    if (m_showing || index < 0)
        return;
    if (const uint32_t coach = CThumbPropWnd::PageCoachMessage(index))
        CThumbPropWnd::ShowCoach(coach, this);
    m_window.SelectPage(index);
    // Focus comes after SelectPage, since the page was disabled until then and a disabled widget
    // cannot take focus.
    if (QWidget* page = GetPageWindow(index))
        page->setFocus(Qt::TabFocusReason);
}

void CThumbPropTabCtrl::OnCategoryDoubleClick() {
    if (QWidget* main = CTQGUIMessages::TQMainWindow())
        KSWindowMessageEvent::Send(main, CTQGUIMessages::Command(), EditCategoriesCommand, 0);
}

bool CThumbPropTabCtrl::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    QWidget* page = GetPageWindow(m_page);
    // A page that is disabled, as after a failed update of the window, gets no commands.
    if (!page || !page->isEnabled())
        return false;
    if (page == m_categories.get())
        return m_categories->OnCmdMsg(id, code, ui);
    if (CThumbPropHTMLBase* panel = Panel(m_page))
        return panel->OnCmdMsg(id, code, ui);
    return false;
}
