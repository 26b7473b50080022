/*
 * Reads and sets a window's placement in Windows terms through Qt. Setting it first brings a
 * rectangle that lies off every screen back into view, then carries out the show command.
 */
#include "WindowPlacementFunctions.h"

#include "MultiMonitor.h"

#include <QWidget>
#include <algorithm>

namespace {

// A rectangle that no screen shows moves into the work area of the nearest screen, as
// far as it fits there; any other stays where it is.
QRect OnScreen(const QRect& rect) {
    const CMultiMonitor monitors;
    std::vector<HMONITOR> list;
    monitors.EnumMonitors(list);
    for (HMONITOR monitor : list) {
        CRect screen;
        if (monitors.GetMonitorRect(screen, monitor).ToQRect().intersects(rect))
            return rect;
    }
    if (list.empty())
        return rect;
    CRect work;
    const QRect area = monitors.GetMonitorWorkArea(work, monitors.MonitorFromRect(CRect::FromQRect(rect))).ToQRect();
    // The max is applied last, so a window wider than the work area lines up with its left edge.
    // For an area from 0 to 1920, a window 800 wide at 2500 moves to 1120.
    const int x = std::max(area.left(), std::min(rect.left(), area.left() + area.width() - rect.width()));
    const int y = std::max(area.top(), std::min(rect.top(), area.top() + area.height() - rect.height()));
    return QRect(QPoint(x, y), rect.size());
}

} // namespace

void GetWindowPlacement(const QWidget* window, WINDOWPLACEMENT& placement) {
    placement.length = sizeof(WINDOWPLACEMENT);
    // Flags and the minimum and maximum positions are not written and stay as the caller had them.
    placement.showCmd = window->isMaximized()   ? SW_SHOWMAXIMIZED
                        : window->isMinimized() ? SW_SHOWMINIMIZED
                                                : SW_SHOWNORMAL;
    // While the window is maximised this is still the rectangle it returns to.
    placement.rcNormalPosition = CRect::FromQRect(window->normalGeometry());
}

void SetWindowPlacement(QWidget* window, const WINDOWPLACEMENT& placement) {
    window->setGeometry(OnScreen(placement.rcNormalPosition.ToQRect()));
    switch (placement.showCmd) {
    case SW_HIDE:
        break;
    case SW_SHOWNORMAL:
        window->showNormal();
        break;
    case SW_SHOWMINIMIZED:
        window->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        window->showMaximized();
        break;
    // SW_SHOW lands here, as does any command not listed.
    default:
        window->show();
        break;
    }
}
