/*
 * Answers Win32 style monitor queries from a list of screens that each object takes once, when it
 * is constructed. A monitor handle is the screen's place in that list plus one, so 0 means no
 * monitor and handle 1 counts as the primary one. Handles turn back into screens through one
 * bounds-checked lookup, and rectangle queries start from the first screen's area as their
 * fallback. The list comes from Qt unless another source was set beforehand.
 */
#include "MultiMonitor.h"

#include "TQGUIMessages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

// Created on first use, so it can be set during static initialisation as well. An empty function
// means that Qt's screens are used.
CMultiMonitor::ScreenSource& Source() {
    static CMultiMonitor::ScreenSource source;
    return source;
}

std::vector<SMonitorScreen> ApplicationScreens() {
    std::vector<SMonitorScreen> screens;
    // Without a GUI application there are no screens to ask for, and the list stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({screen->name(), screen->geometry(), screen->availableGeometry()});
    return screens;
}

int64_t Area(const QRect& rect) {
    // Widened before multiplying, so that large rectangles do not overflow 32 bits.
    return rect.isEmpty() ? 0 : int64_t(rect.width()) * rect.height();
}

// Squared distance between two rectangles; 0 when they touch or overlap.
int64_t Distance(const QRect& a, const QRect& b) {
    // On each axis the gap is positive on one side at most, and 0 where the spans overlap. With a
    // ending at 1919 and b starting at 2019, dx is 100; if they overlap vertically the result is
    // 10000.
    const int64_t dx = std::max<int64_t>({0, int64_t(b.left()) - a.right(), int64_t(a.left()) - b.right()});
    const int64_t dy = std::max<int64_t>({0, int64_t(b.top()) - a.bottom(), int64_t(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

// Affects objects constructed afterwards; existing ones keep their list.
void CMultiMonitor::SetScreenSource(ScreenSource source) { Source() = std::move(source); }

CMultiMonitor::CMultiMonitor() : m_screens(Source() ? Source()() : ApplicationScreens()) {}

HMONITOR CMultiMonitor::MonitorFromWindow(const QWidget* window) const {
    if (window == nullptr)
        return 0;
    // Uses the widget's own area in global coordinates, without the window frame.
    return MonitorFromRect(CRect::FromQRect(QRect(window->mapToGlobal(QPoint(0, 0)), window->size())));
}

// Gives the screen that shares the largest area with the rectangle, or the nearest one when none
// overlaps. The result is 0 when the list is empty.
HMONITOR CMultiMonitor::MonitorFromRect(const CRect& rect) const {
    const QRect target = rect.ToQRect();
    HMONITOR best = 0;
    int64_t bestShare = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < m_screens.size(); ++i) {
        const int64_t share = Area(m_screens[i].geometry.intersected(target));
        const int64_t distance = Distance(m_screens[i].geometry, target);
        // Distance counts only until some screen overlaps. Shares of 300 and then 500 choose the
        // second; equal shares keep the earlier screen.
        if (share > bestShare || (bestShare == 0 && share == 0 && distance < bestDistance)) {
            best = HMONITOR(i + 1);
            bestShare = share;
            bestDistance = distance;
        }
    }
    return best;
}

// An unknown handle or null info gives false and writes nothing.
bool CMultiMonitor::GetMonitorInfo(HMONITOR monitor, MONITORINFOEXW* info) const {
    const SMonitorScreen* screen = ScreenOf(monitor);
    if (screen == nullptr || info == nullptr)
        return false;
    *info = MONITORINFOEXW{};
    info->cbSize = sizeof(MONITORINFOEXW);
    info->rcMonitor = CRect::FromQRect(screen->geometry);
    info->rcWork = CRect::FromQRect(screen->availableGeometry);
    info->dwFlags = monitor == 1 ? MONITORINFOF_PRIMARY : 0;
    // One unit is held back and the structure was zeroed, so a name cut to fit still ends in a
    // zero.
    const qsizetype units = std::min<qsizetype>(screen->name.size(), std::size(info->szDevice) - 1);
    std::copy_n(screen->name.utf16(), units, info->szDevice);
    return true;
}

// An unknown handle yields the first screen's rectangle, or an empty one without screens; the
// result does not show which case applied.
CRect& CMultiMonitor::GetMonitorRect(CRect& rect, HMONITOR monitor) const {
    rect = DesktopRect();
    if (const SMonitorScreen* screen = ScreenOf(monitor))
        rect = CRect::FromQRect(screen->geometry);
    return rect;
}

CRect& CMultiMonitor::GetMonitorWorkArea(CRect& rect, HMONITOR monitor) const {
    rect = DesktopRect();
    if (const SMonitorScreen* screen = ScreenOf(monitor))
        rect = CRect::FromQRect(screen->availableGeometry);
    return rect;
}

bool CMultiMonitor::EnumMonitors(std::vector<HMONITOR>& monitors) const {
    monitors.clear();
    for (size_t i = 0; i < m_screens.size(); ++i)
        monitors.push_back(HMONITOR(i + 1));
    return IsSupported();
}

CRect& CMultiMonitor::GetMainMonitorRect(CRect& rect) const {
    if (!IsSupported())
        return rect = DesktopRect();
    // Without a main window the first screen is taken.
    const QWidget* window = CTQGUIMessages::TQMainWindow();
    const HMONITOR monitor = window ? MonitorFromWindow(window) : 1;
    if (const SMonitorScreen* screen = ScreenOf(monitor))
        rect = CRect::FromQRect(screen->geometry);
    return rect;
}

// The pointer leads into m_screens and is good as long as this object lives.
const SMonitorScreen* CMultiMonitor::ScreenOf(HMONITOR monitor) const {
    if (monitor == 0 || monitor > m_screens.size())
        return nullptr;
    return &m_screens[monitor - 1];
}

// The first screen's area, not the union of all screens.
CRect CMultiMonitor::DesktopRect() const {
    return m_screens.empty() ? CRect{} : CRect::FromQRect(m_screens.front().geometry);
}
