/*
 * Keeps a window's placement in a profile section and brings it back. Save records the placement
 * along with the screen size, font height and maximised state; Restore applies it only while
 * screen and font still match, since the coordinates were meant for those. Loading and saving walk
 * one table of names and fields, so both use the same keys. When Restore gives false, the window
 * itself has not been touched.
 */
#include "WindowPlacement.h"

#include "MultiMonitor.h"
#include "TQProfile.h"
#include "WindowPlacementFunctions.h"

#include <QFontMetrics>
#include <QWidget>
#include <array>

namespace {

// The ten values of the record in their stored order.
std::array<std::pair<QString, int32_t*>, 10> Fields(WINDOWPLACEMENT& p) {
    // The pointers lead into p, so the array must not outlive it. The names are the stored format:
    // values saved under a renamed key would no longer be found.
    return {{{QStringLiteral("wp.showCmd"), &p.showCmd},
             {QStringLiteral("wp.flags"), &p.flags},
             {QStringLiteral("wp.ptMinPosition.x"), &p.ptMinPosition.x},
             {QStringLiteral("wp.ptMinPosition.y"), &p.ptMinPosition.y},
             {QStringLiteral("wp.ptMaxPosition.x"), &p.ptMaxPosition.x},
             {QStringLiteral("wp.ptMaxPosition.y"), &p.ptMaxPosition.y},
             {QStringLiteral("wp.left"), &p.rcNormalPosition.left},
             {QStringLiteral("wp.right"), &p.rcNormalPosition.right},
             {QStringLiteral("wp.top"), &p.rcNormalPosition.top},
             {QStringLiteral("wp.bottom"), &p.rcNormalPosition.bottom}}};
}

// The primary screen's rectangle; empty without a screen.
CRect PrimaryScreen() {
    CRect rect;
    return CMultiMonitor().GetMonitorRect(rect, 0);
}

int FontHeight(const QWidget* window) { return QFontMetrics(window->font()).height(); }

CRect DefaultRect() {
    const CMultiMonitor monitors;
    if (!monitors.IsSupported())
        return {100, 100, 400, 300};
    CRect work;
    monitors.GetMonitorWorkArea(work, 1);
    // The work area less 200 on each side: 1920 by 1040 at the origin gives 200,200 to 1720,840.
    return {work.left + 200, work.top + 200, work.right - 200, work.bottom - 200};
}

} // namespace

CWindowPlacement::CWindowPlacement(std::optional<CRect> rect) {
    m_placement.showCmd = SW_SHOW;
    m_placement.flags = WPF_SETMINPOSITION;
    m_placement.rcNormalPosition = rect ? *rect : DefaultRect();
}

void CWindowPlacement::LoadValues(const QString& section) {
    // The present value serves as the default, so a missing key leaves its field as it was.
    for (const auto& [name, field] : Fields(m_placement))
        *field = CTQProfile::GetInt(section, name, *field);
}

void CWindowPlacement::SaveValues(const QString& section) const {
    // Fields hands out writable pointers, which a const method cannot take from its own member.
    WINDOWPLACEMENT copy = m_placement;
    for (const auto& [name, field] : Fields(copy))
        CTQProfile::WriteInt(section, name, *field);
}

bool CWindowPlacement::Restore(const QString& section, QWidget* window, int showCmd) {
    // The show command doubles as the sign that the section was ever saved, so its default must be
    // a number that no show command has.
    constexpr int missing = -9999;
    if (CTQProfile::GetInt(section, QStringLiteral("wp.showCmd"), missing) == missing)
        return false;
    // From here on this object holds the stored values, even if a check below gives false.
    LoadValues(section);
    const CRect screen = PrimaryScreen();
    // A missing size falls back to the current one, and such a record passes the comparison.
    const int width = CTQProfile::GetInt(section, QStringLiteral("wp.hres"), RectWidth(screen));
    const int height = CTQProfile::GetInt(section, QStringLiteral("wp.vres"), RectHeight(screen));
    m_bMaximized = CTQProfile::GetInt(section, QStringLiteral("wp.iszoomed"), -1) == 1;
    if (width != RectWidth(screen) || height != RectHeight(screen))
        return false;
    // Here -1 means that no font height was stored, and the check is skipped.
    const int textHeight = CTQProfile::GetInt(section, QStringLiteral("wp.th"), -1);
    if (textHeight != -1 && window != nullptr && FontHeight(window) != textHeight)
        return false;
    if (window == nullptr)
        return false;
    if (m_bMaximized && showCmd != SW_HIDE) {
        // SW_HIDE places the window without showing it. The saved normal rectangle is thus in
        // place before the window is maximised, and is what it returns to afterwards.
        m_placement.showCmd = SW_HIDE;
        SetWindowPlacement(window, m_placement);
        window->showMaximized();
    } else {
        // The caller's command replaces the stored one, so a window saved minimised does not come
        // back that way unless asked to.
        m_placement.showCmd = showCmd;
        SetWindowPlacement(window, m_placement);
    }
    return true;
}

void CWindowPlacement::Save(const QString& section, QWidget* window) {
    GetWindowPlacement(window, m_placement);
    SaveValues(section);
    SaveMonitor(section, window);
    const CRect screen = PrimaryScreen();
    CTQProfile::WriteInt(section, QStringLiteral("wp.hres"), RectWidth(screen));
    CTQProfile::WriteInt(section, QStringLiteral("wp.vres"), RectHeight(screen));
    CTQProfile::WriteInt(section, QStringLiteral("wp.iszoomed"), window->isMaximized() ? 1 : 0);
    CTQProfile::WriteInt(section, QStringLiteral("wp.th"), FontHeight(window));
}

// The work area of the screen that holds the window, for other programs that read it.
void CWindowPlacement::SaveMonitor(const QString& section, const QWidget* window) const {
    const CMultiMonitor monitors;
    const HMONITOR monitor = monitors.IsSupported() ? monitors.MonitorFromWindow(window) : 0;
    MONITORINFOEXW info;
    const bool known = monitors.GetMonitorInfo(monitor, &info);
    // Tells a reader whether the four edges below apply. At 0 they are not written, and edges from
    // an earlier save may still be there.
    CTQProfile::WriteInt(section, QStringLiteral("wp.mm"), known ? 1 : 0);
    if (!known)
        return;
    CTQProfile::WriteInt(section, QStringLiteral("wp.mml"), info.rcWork.left);
    CTQProfile::WriteInt(section, QStringLiteral("wp.mmt"), info.rcWork.top);
    CTQProfile::WriteInt(section, QStringLiteral("wp.mmr"), info.rcWork.right);
    CTQProfile::WriteInt(section, QStringLiteral("wp.mmb"), info.rcWork.bottom);
}
