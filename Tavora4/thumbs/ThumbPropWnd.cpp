/*
 * Keeps the property pages in step with the list of shown files. SetFiles commits pending edits,
 * stores the list and starts a timer; the timer, or showEvent if the window was hidden, runs
 * UpdateNow, which fills the pages through UpdatePages. Between the two steps m_pending is true
 * and the pages still show the earlier list, so commits are held back. Edits are also committed
 * when the window loses focus or gets WM_CANCELMODE. Engine notifications start a new fill, and
 * page changes are reported to the host by message.
 */
#include "thumbs/ThumbPropWnd.h"

#include "DlgPrompt.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"
#include "TQToolBar.h"
#include "TQWinEngine.h"
#include "shell/DocHint.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbEngineEvent.h"
#include "thumbs/ThumbPropGroupListBox.h"
#include "thumbs/ThumbPropHTMLBase.h"
#include "thumbs/ThumbPropImagePage.h"

#include <QFocusEvent>
#include <QRubberBand>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace {

constexpr char16_t Source[] = u"ThumbPropWnd";
// The engine's record classes and the category codes of a database change.
constexpr uint32_t DatabaseChange = 13;
constexpr uint32_t ImagePropertiesChanged = 72;
constexpr uint32_t CategoryAdded = 27;
constexpr uint32_t CategoryRemoved = 29;
constexpr uint32_t CategoryChanged = 30;

CThumbPropWnd::CoachHook& TheCoachHook() {
    static CThumbPropWnd::CoachHook hook;
    return hook;
}

// A panel that is not shown can be asked for: it fills when it shows.
bool CanShow(const CThumbPropHTMLBase* panel) {
    // False only for a panel that is visible and has no data; a null panel counts as showable too.
    return !panel || !panel->isVisible() || panel->HasData();
}

} // namespace

CThumbPropWnd::CoachHook CThumbPropWnd::SetCoachHook(CoachHook hook) {
    // Returns the hook that was set before, so the caller can put it back.
    return std::exchange(TheCoachHook(), std::move(hook));
}

void CThumbPropWnd::ShowCoach(uint32_t message, QWidget* parent) {
    if (const CoachHook& hook = TheCoachHook())
        hook(message, parent);
    else
        ShowCoachMessage(message, CDlgPrompt::IconInformation, 0, QString(), parent);
}

uint32_t CThumbPropWnd::PageCoachMessage(int page) {
    constexpr uint32_t Messages[] = {12978, 12976, 12977, 13001, 13011};
    // Page 4 gives 13011; the user pages 5 to 7 and negative indexes give 0, which the tab control
    // takes as no message.
    return page >= 0 && page < int(std::size(Messages)) ? Messages[page] : 0;
}

uint32_t CThumbPropWnd::Message() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_ThumbPropWndMsg"_qs);
    return message;
}

CThumbPropWnd::CThumbPropWnd() {
    m_updateTimer.setObjectName(u"ThumbPropUpdate"_qs);
    m_updateTimer.setSingleShot(true);
    QObject::connect(&m_updateTimer, &QTimer::timeout, this, [this] { OnUpdateTimer(); });
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CThumbPropWnd::~CThumbPropWnd() = default;

CQDLLogfile* CThumbPropWnd::Log() const {
    if (m_engine && m_engine->LogFile())
        return m_engine->LogFile();
    return CTavoraApp::GetLogFile();
}

int CThumbPropWnd::OnCreate() {
    m_tabs.setParent(this);
    CTQWnd::SetDlgCtrlID(&m_tabs, CThumbPropTabCtrl::ControlId);
    // The tabs need their parent and id by now, and SelectPage below needs the pages this call
    // makes. A failure is passed on as -1.
    if (!m_tabs.Create())
        return -1;
    m_tabs.show();
    CreateToolBar();
    LayOut();
    SelectPage(GetPage());
    return 0;
}

void CThumbPropWnd::AttachEngine(CTQWinEngine* engine, TQDatabaseDocument* document) {
    m_engine = engine;
    m_document = document;
    m_tabs.Properties().AttachEngine(engine);
    for (CThumbPropHTMLBase* panel : m_tabs.Panels())
        panel->AttachEngine(engine, document);
    m_tabs.Categories().AttachEngine(engine);
    // Without an engine the categories are not set read-only; only an engine that is not mutable
    // does that.
    m_tabs.Categories().SetReadOnly(engine && !engine->IsMutable());
}

void CThumbPropWnd::CommitEdits() {
    // While m_pending is set, m_files already names the new files but the editor holds the old
    // rows, so a commit would write them to the wrong files. m_committing stops a second entry,
    // for instance when the error message box takes the focus and focusOutEvent runs.
    if (m_pending || m_committing)
        return;
    const QScopedValueRollback committing(m_committing, true);
    m_tabs.Properties().CommitProperties(m_files);
}

void CThumbPropWnd::SetFiles(const std::vector<uint32_t>& files, uint32_t focused, bool keepEdits) {
    if (!keepEdits)
        CommitEdits();
    // The argument can be m_files itself, as in OnEngineNotification; assigning a vector to itself
    // leaves it intact.
    m_files = files;
    m_focused = focused;
    m_pending = true;
    // Starting a running timer restarts it, so a quick run of selections ends in one update for
    // the last list.
    m_updateTimer.start(files.empty() ? EmptyUpdateDelayMs : UpdateDelayMs);
}

void CThumbPropWnd::FillCategories() {
    m_tabs.Categories().Fill(m_files);
}

void CThumbPropWnd::SelectPage(int page) {
    ShowPage(page, true);
}

void CThumbPropWnd::ShowPage(int page, bool fill) {
    // The category list holds entries only while its page is chosen. UpdatePages passes fill as
    // false because it fills the list itself later, which avoids doing so twice.
    m_categoryPage = page == CThumbPropTabCtrl::PageCategories;
    if (!m_categoryPage)
        m_tabs.Categories().Clear();
    else if (fill)
        FillCategories();
    m_tabs.ShowPage(page);
    SendHost(CodePageSelected, GetPage());
}

bool CThumbPropWnd::CanShowIPTC() const {
    return CanShow(m_tabs.Panel(CThumbPropTabCtrl::PageIPTC));
}

bool CThumbPropWnd::CanShowEXIF() const {
    return CanShow(m_tabs.Panel(CThumbPropTabCtrl::PageEXIF));
}

bool CThumbPropWnd::CanShowXMP() const {
    return CanShow(m_tabs.Panel(CThumbPropTabCtrl::PageXMP));
}

void CThumbPropWnd::OnUpdateTimer() {
    m_updateTimer.stop();
    // When the window is hidden m_pending stays set, and showEvent does the update later.
    if (isVisible() && m_pending)
        UpdateNow();
    // The row is selected after the update, which replaces the editor's rows, and is then reset to
    // -1 so that it is restored only once.
    if (m_restoreRow >= 0) {
        m_tabs.Properties().SelectRow(m_restoreRow);
        m_restoreRow = -1;
    }
}

void CThumbPropWnd::SetPanelFiles(CThumbPropHTMLBase& panel, const std::vector<uint32_t>& files,
                                  uint32_t focused) {
    panel.SetFiles(files, focused);
}

// Runs from the timer and from showEvent, where an exception must not escape into Qt's event
// handling; a failure is logged and the pages are hidden.
void CThumbPropWnd::UpdateNow() {
    try {
        UpdatePages();
    } catch (const CTQException& e) {
        if (Log())
            Log()->AddError(e.GetCode(), __LINE__, Source);
        HidePages();
    } catch (const std::exception&) {
        if (Log())
            Log()->AddError(TQErr::Framework, __LINE__, Source);
        HidePages();
    } catch (...) {
        if (Log())
            Log()->AddError(TQErr::Unknown, __LINE__, Source);
        HidePages();
    }
}

void CThumbPropWnd::UpdatePages() {
    // Cleared before the work, so an update that throws is not tried again on the next show; only
    // a new SetFiles sets it.
    m_pending = false;
    CThumbPropGroupListBox& categories = m_tabs.Categories();
    if (m_files.empty()) {
        m_tabs.hide();
        m_tabs.setEnabled(false);
        // The panels take the empty list as well, so they do not hold on to the earlier files.
        for (CThumbPropHTMLBase* panel : m_tabs.Panels())
            SetPanelFiles(*panel, m_files, m_focused);
        categories.hide();
        categories.setEnabled(false);
        return;
    }
    m_tabs.show();
    m_tabs.setEnabled(true);
    // This can throw when the property set cannot be read; the panels below are then not reached
    // and UpdateNow hides the pages.
    m_tabs.Properties().SetFiles(m_files, m_focused);
    // The categories are filled once, below, when the panels have their files.
    ShowPage(GetPage(), false);
    for (CThumbPropHTMLBase* panel : m_tabs.Panels())
        SetPanelFiles(*panel, m_files, m_focused);
    categories.clearSelection();
    if (m_categoryPage) {
        FillCategories();
        categories.show();
        categories.setEnabled(true);
    }
}

// A failed update leaves no page with what it showed before; the tabs stay as they are.
void CThumbPropWnd::HidePages() {
    for (int page = 0; page < CThumbPropTabCtrl::PageCount; ++page) {
        if (QWidget* window = m_tabs.GetPageWindow(page)) {
            window->hide();
            window->setEnabled(false);
        }
    }
}

void CThumbPropWnd::showEvent(QShowEvent* event) {
    CTQWnd::showEvent(event);
    if (m_pending)
        UpdateNow();
}

void CThumbPropWnd::OnEngineNotification(intptr_t, int kind, const CDocHint* hint) {
    // Notifications that arrive during a commit are ignored, because a refill would replace the
    // list and rows while they are being written.
    if (kind != EngineNotificationKind || !hint || m_committing)
        return;
    const SThumbEngineEvent record = SThumbEngineEvent::FromHint(*hint);
    if (record.Major == DatabaseChange) {
        // A database change refills the pages only if its Data1 is among the shown files: with {7,
        // 9}, a record for 8 changes nothing here.
        const bool listed = std::find(m_files.begin(), m_files.end(), record.Data1) != m_files.end();
        if (isVisible() && listed)
            SetFiles(m_files, 0, false);
        const bool categories = record.Minor == CategoryAdded || record.Minor == CategoryRemoved ||
                                record.Minor == CategoryChanged;
        // The category list is refilled at once, without the timer and whether or not the changed
        // file is listed.
        if (categories && isVisible() && m_categoryPage)
            FillCategories();
    } else if (record.Major == ImagePropertiesChanged && isVisible()) {
        // There is no check against the list here: a change of image properties refills the pages
        // for whatever is shown.
        SetFiles(m_files, 0, false);
    }
}

void CThumbPropWnd::focusInEvent(QFocusEvent* event) {
    CTQWnd::focusInEvent(event);
    m_tabs.setFocus(event->reason());
    // The page takes the focus last, so it ends there and not on the tab control.
    if (QWidget* page = m_tabs.GetPageWindow(GetPage()))
        page->setFocus(event->reason());
}

void CThumbPropWnd::focusOutEvent(QFocusEvent* event) {
    // Leaving the window commits the edits, while m_files still matches the rows in the editor.
    CommitEdits();
    CTQWnd::focusOutEvent(event);
}

// The block reaches every child as well; the edits are committed once, for the window.
bool CThumbPropWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_CANCELMODE && msg->hwnd == this)
        CommitEdits();
    return false;
}

intptr_t CThumbPropWnd::SendHost(uintptr_t code, intptr_t lParam) {
    return SendTo(Host(), code, lParam);
}

intptr_t CThumbPropWnd::SendTo(QWidget* host, uintptr_t code, intptr_t lParam) {
    if (!host)
        return 0;
    // A message without an answer gives 0, the same as having no host, so callers cannot tell the
    // two apart.
    return KSWindowMessageEvent::Send(host, Message(), code, lParam).value_or(0);
}
