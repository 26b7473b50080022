/*
 * Runs a tool tip on two single-shot timers. Mouse messages reach RelayEvent, which arms the show
 * timer; when that fires, the owner is asked for HTML, and the tip is sized, placed and shown. The
 * watch timer then restarts itself while the cursor stays near the anchor or over the tip, and
 * otherwise the tip is hidden. Nothing shows before CreateInstance has made the window, and the
 * anchor and the time of the last hide decide when a hidden tip may return.
 */
#include "TQToolTip.h"

#include "MultiMonitor.h"
#include "KSWindowMessageEvent.h"
#include "QhtmWnd.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "TQToolTipWindow.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kDefaultWidth = 360;
constexpr int kMinWidth = 40;
// Cursor positions this close in both directions count as the same place.
constexpr int kNear = 8;
// A move beyond this along its main axis re-arms a tip even in the quiet period.
constexpr int kFarMove = 32;
constexpr int kOffset = 8;

// A hook left empty falls back to the real clock, cursor or application state, so a caller may
// replace just one.
CTQToolTip::Environment& TheEnvironment() {
    static CTQToolTip::Environment environment;
    return environment;
}

uint32_t Now() {
    if (TheEnvironment().tickCount)
        return TheEnvironment().tickCount();
    using namespace std::chrono;
    // Cut to 32 bits, the count wraps after about 49.7 days, so callers compare differences and
    // not the times themselves.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QPoint Cursor() {
    return TheEnvironment().cursor ? TheEnvironment().cursor() : QCursor::pos();
}

std::pair<bool, QWidget*> Foreground() {
    if (TheEnvironment().foreground)
        return TheEnvironment().foreground();
    return {QGuiApplication::applicationState() == Qt::ApplicationActive,
            QApplication::activeWindow()};
}

// The area is a square: 8 away in both directions is still near, 9 in either one is not.
bool Near(const QPoint& a, const QPoint& b) {
    return std::abs(a.x() - b.x()) <= kNear && std::abs(a.y() - b.y()) <= kNear;
}

// 0 asks for the default of 360; other values, negative ones included, are raised to at least 40.
int BoundedWidth(int width) {
    return std::max(kMinWidth, width == 0 ? kDefaultWidth : width);
}

bool PopsTip(uint32_t message) {
    switch (message) {
    case WM_ACTIVATE: case WM_KILLFOCUS: case WM_ACTIVATEAPP: case WM_CANCELMODE:
    case WM_HSCROLL: case WM_VSCROLL: case WM_LBUTTONDOWN: case WM_LBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        return true;
    default:
        return false;
    }
}

} // namespace

void CTQToolTip::SetEnvironment(Environment environment) {
    TheEnvironment() = std::move(environment);
}

CTQToolTip::CTQToolTip()
    : m_first(CTQPaintManager::LightenColor(GetSysColor(COLOR_INFOBK), 25)),
      m_second(GetSysColor(COLOR_INFOBK)), m_textColor(GetSysColor(COLOR_INFOTEXT)) {
    m_showTimer.setSingleShot(true);
    m_watchTimer.setSingleShot(true);
    m_showTimer.callOnTimeout([this] { OnTimer(kShowTimer); });
    m_watchTimer.callOnTimeout([this] { OnTimer(kWatchTimer); });
}

CTQToolTip::~CTQToolTip() = default;

QWidget* CTQToolTip::Window() const {
    return m_window.get();
}

bool CTQToolTip::CreateInstance(int maxWidth, QWidget* owner) {
    m_maxWidth = BoundedWidth(maxWidth);
    // The earlier window goes first and its timers stop, so none of them can fire for the new
    // window.
    DestroyWindow();
    m_owner = owner;
    m_window = std::make_unique<CTQToolTipWindow>();
    m_window->SetColors(m_first, m_second, m_innerFrame);
    m_window->SetSize(QSize(m_maxWidth, 20));
    // The page keeps the width it was laid out at when the tip shrinks to its text.
    m_window->Control().SetWrapWidth(m_maxWidth - 8);
    m_window->Control().SetLinkHandler(
        [this](const QString& target, const QString& id) { OnLink(target, id); });
    return true;
}

void CTQToolTip::DestroyWindow() {
    m_showTimer.stop();
    m_watchTimer.stop();
    m_visible = false;
    m_window.reset();
}

void CTQToolTip::Activate(bool on, bool immediately) {
    if (!on) {
        if (m_active) {
            m_active = false;
            Pop();
        }
        return;
    }
    m_active = true;
    if (m_visible)
        return;
    // In the quiet period after a hide the tip stays active for later moves, but its timer isn't
    // started unless the caller wants it immediately.
    if (!immediately && Now() - m_lastHide <= uint32_t(m_quietPeriod))
        return;
    m_anchor = Cursor();
    m_showTimer.start(immediately ? 0 : m_showDelay);
}

void CTQToolTip::Pop() {
    // Hiding an already hidden tip leaves the time of the last hide alone, so repeated calls don't
    // lengthen the quiet period.
    if (!m_visible)
        return;
    m_visible = false;
    if (m_window)
        m_window->hide();
    m_text.clear();
    m_tipId = 0;
    m_lastHide = Now();
}

void CTQToolTip::RelayEvent(const MSG* msg) {
    if (!msg || !m_active || !m_window)
        return;
    if (PopsTip(msg->message)) {
        Pop();
        return;
    }
    if (msg->message != WM_MOUSEMOVE)
        return;
    const QPoint cursor = msg->pt.ToQPoint();
    if (m_visible) {
        // Leaving the anchor doesn't hide the tip at once. Each such move restarts the check 100
        // ms ahead, which gives the cursor time to reach the tip and its links.
        if (!Near(cursor, m_anchor))
            m_watchTimer.start(100);
        return;
    }
    if (Near(cursor, m_anchor))
        return;
    // The longer axis counts, whatever its direction. From (100, 100) to (140, 110) it is 40, more
    // than kFarMove, so the tip is armed even in the quiet period; a move of 20 has to wait until
    // that period is over.
    const QPoint d = m_anchor - cursor;
    const int along = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
    if (Now() - m_lastHide > uint32_t(m_quietPeriod) || std::abs(along) > kFarMove) {
        m_anchor = cursor;
        m_showTimer.start(m_showDelay);
    }
}

void CTQToolTip::SetTiming(int initial, int quietPeriod, int showDelay) {
    m_initial = initial;
    m_quietPeriod = quietPeriod;
    m_showDelay = showDelay;
}

void CTQToolTip::SetMaxWidth(int width) {
    m_maxWidth = BoundedWidth(width);
    if (!m_window)
        return;
    m_window->SetSize(QSize(m_maxWidth, m_window->height()));
    m_window->Control().SetWrapWidth(m_maxWidth - 8);
}

void CTQToolTip::SetColors(const COLORREF& first, const COLORREF& second, const COLORREF& text,
                           bool innerFrame) {
    m_first = first;
    m_second = second;
    m_textColor = text;
    m_innerFrame = innerFrame;
    if (m_window)
        m_window->SetColors(first, second, innerFrame);
}

QString CTQToolTip::BuildCommandLink(uint32_t id, const QString& caption) {
    // The caption goes in last, so a %1 inside it stays as it is. The id attribute carries the
    // number that OnLink reads back.
    return QStringLiteral("<a href=\"command:\" id=\"%1\" title=\"\">%2</a>").arg(id).arg(caption);
}

void CTQToolTip::OnTimer(int id) {
    if (id == kShowTimer) {
        m_showTimer.stop();
        OnShowTimer();
    } else if (id == kWatchTimer) {
        m_watchTimer.stop();
        OnWatchTimer();
    }
}

bool CTQToolTip::IsTimerArmed(int id) const {
    return id == kShowTimer ? m_showTimer.isActive() : id == kWatchTimer && m_watchTimer.isActive();
}

void CTQToolTip::OnShowTimer() {
    // Activate(false) doesn't stop the show timer, so it can still fire for a tip that has been
    // switched off.
    if (!m_window || !m_active)
        return;
    const QPoint cursor = Cursor();
    if (m_visible && !Near(cursor, m_anchor))
        return;
    CTQGUIHTMLWnd::SMsg record;
    record.Point = CPoint::FromQPoint(cursor);
    // The owner gets a pointer to this local record, so it must fill it in before Send returns and
    // must not keep the pointer.
    const std::optional<intptr_t> answer = KSWindowMessageEvent::Send(
        Owner(), CTQGUIMessages::Tooltip(), 0, reinterpret_cast<intptr_t>(&record));
    m_tipId = record.ID;
    // An empty optional, a zero reply and an empty text all mean no tip. The window is checked
    // again because the owner's handler may have destroyed it.
    if (!answer.value_or(0) || record.Text.isEmpty() || !m_window)
        return;
    SetText(record.Text);
    m_lastHide = 0;
    m_anchor = cursor;
    m_visible = true;
    // The position depends on the size that SetText has set, and it has to be right before the
    // window appears.
    Place();
    m_window->show();
    m_watchTimer.start(250);
}

void CTQToolTip::SetText(const QString& html) {
    m_text = html;
    const QString colour = CTQGUIHTMLRenderer::HTMLColor(m_textColor);
    // One arg call inserts both values, so a %1 or %2 in the owner's HTML isn't replaced.
    const QString page =
        QStringLiteral("<html><body link=\"%1\"><font color=\"%1\">%2</font></body></html>")
            .arg(colour, html);
    unsigned height = 0;
    m_renderer.CalculateTextHeight(nullptr, page, m_maxWidth - 20, height);
    m_window->SetSize(QSize(m_maxWidth, int(height) + 8));
    CQhtmWnd& control = m_window->Control();
    control.SetWindowText(page);
    const QSize ideal = control.IdealSize();
    // Shrinks the window to short text. With a maximum of 360, an ideal width of 200 gives 216,
    // while 350 would need 366 and keeps the full width.
    if (ideal.width() + 16 < m_maxWidth)
        m_window->SetSize(QSize(ideal.width() + 16, ideal.height() + 8));
}

void CTQToolTip::Place() {
    const CMultiMonitor monitors;
    CRect area;
    monitors.GetMonitorWorkArea(area, monitors.MonitorFromWindow(Owner()));
    const QSize size = m_window->size();
    int x = m_anchor.x() + kOffset;
    // Flips to the other side of the anchor at the edge: with the anchor at 1900, a width of 216
    // and an area ending at 1920, 1908 + 216 is too far, so x becomes 1900 - 216 - 8 = 1676.
    if (x + size.width() > area.right)
        x = m_anchor.x() - size.width() - kOffset;
    int y = m_anchor.y() + kOffset;
    if (y + size.height() > area.bottom)
        y = m_anchor.y() - size.height() - kOffset;
    m_window->move(x, y);
}

bool CTQToolTip::MayStay() const {
    QWidget* const mainWindow = CTQGUIMessages::TQMainWindow();
    if (m_stealth || !mainWindow)
        return true;
    const auto [applicationActive, active] = Foreground();
    if (!applicationActive)
        return false;
    // An active application without an active window may keep the tip; otherwise the active window
    // has to be the tip, the main window or the owner's top-level window.
    return !active || active == m_window.get() || active == mainWindow ||
           (Owner() && active == Owner()->window());
}

void CTQToolTip::OnWatchTimer() {
    if (!m_window)
        return;
    if (!MayStay()) {
        Pop();
        return;
    }
    const QPoint cursor = Cursor();
    // The tip is a top-level window, so its geometry is in screen coordinates like the cursor.
    if (m_window->geometry().contains(cursor) || Near(cursor, m_anchor))
        m_watchTimer.start(100);
    else
        Pop();
}

// Code 1 tells the owner of a click on a command link. The owner may change Value before it
// answers, and only a nonzero reply posts the command. Posting just queues it, so the tip is
// hidden before the command runs; other links only hide the tip.
void CTQToolTip::OnLink(const QString& target, const QString& id) {
    if (CQhtmWnd::IsCommandLink(target)) {
        CTQGUIHTMLWnd::SMsg record;
        record.Point = CPoint::FromQPoint(Cursor());
        record.Value = CQhtmWnd::LinkNumber(id.trimmed());
        record.ID = m_tipId;
        const std::optional<intptr_t> answer = KSWindowMessageEvent::Send(
            Owner(), CTQGUIMessages::Tooltip(), 1, reinterpret_cast<intptr_t>(&record));
        if (answer.value_or(0))
            CTQGUIMessages::PostCommand(uint32_t(record.Value));
    }
    Pop();
}

// Gives the record back only for code 0, the request for text, with Text and ID cleared for the
// answer. A link click yields null, so a caller that only supplies text can stop there.
CTQGUIHTMLWnd::SMsg* CTQToolTip::TextRequest(uintptr_t code, intptr_t record) {
    auto* msg = reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(record);
    if (!msg)
        return nullptr;
    msg->Text.clear();
    if (code != 0)
        return nullptr;
    msg->ID = 0;
    return msg;
}
