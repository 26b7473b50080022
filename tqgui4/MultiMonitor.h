#pragma once

#include "MonitorInfo.h"
#include "MonitorScreen.h"
#include "TQGeometry.h"

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// A monitor is one screen of the desktop; its handle is valid while the set of screens
// stays the same. 0 is no monitor.
using HMONITOR = uintptr_t;

// Which screen holds a window and what its rectangles are. An object takes a snapshot of
// the screens when it is made (objects live on the stack of the caller); multi-monitor
// support means there is at least one screen. Without a screen every query falls back to
// the desktop rectangle, which is the primary screen's.
class CMultiMonitor {
public:
    // The screens, the primary first. Tests give their own; an empty function goes back
    // to the application's screens.
    using ScreenSource = std::function<std::vector<SMonitorScreen>()>;
    static void SetScreenSource(ScreenSource source);

    CMultiMonitor();

    bool IsSupported() const { return !m_screens.empty(); }
    bool HasSeveralMonitors() const { return m_screens.size() > 1; }

    // The screen with the larger share of the window, else the nearest one; 0 without
    // support or window.
    HMONITOR MonitorFromWindow(const QWidget* window) const;
    // The same for a rectangle in desktop coordinates.
    HMONITOR MonitorFromRect(const CRect& rect) const;
    // Fills info and sets its size field; false without support or for an unknown handle.
    bool GetMonitorInfo(HMONITOR monitor, MONITORINFOEXW* info) const;
    // The desktop rectangle, replaced by the monitor's whole area (or work area) when
    // the handle names a monitor.
    CRect& GetMonitorRect(CRect& rect, HMONITOR monitor) const;
    CRect& GetMonitorWorkArea(CRect& rect, HMONITOR monitor) const;
    // Every monitor's handle; false (and an empty list) without support.
    bool EnumMonitors(std::vector<HMONITOR>& monitors) const;
    // The whole area of the monitor that holds the program's main window (the primary
    // screen's when there is none); without support the desktop rectangle.
    CRect& GetMainMonitorRect(CRect& rect) const;

private:
    const SMonitorScreen* ScreenOf(HMONITOR monitor) const;
    CRect DesktopRect() const;

    std::vector<SMonitorScreen> m_screens;
};
