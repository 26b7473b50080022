// The status operations of the main frame: message, busy state, progress (also in the
// title while the frame is minimised) and the image information.
#include "shell/MainFrame.h"

#include "TQFormat.h"
#include "TQStringTable.h"
#include "shell/TavoraApp.h"

#include <algorithm>

namespace {

constexpr uint32_t IdleText = 57345;
// A longer text keeps its end: 200 characters become "..." plus the last 124, which is again 127
// in all.
constexpr qsizetype MaxStatusText = 127;
constexpr qsizetype StatusTail = 124;
constexpr int EmptyInfoWidth = 10;

} // namespace

int CMainFrame::SetStatusText(const QString& text, bool force) {
    if (IsLocked(force))
        return 0;
    const QString shown = text.size() <= MaxStatusText ? text : u"..."_qs + text.right(StatusTail);
    m_wndStatusBar.SetPaneText(CTQStatusBar::Message, shown);
    return 0;
}

void CMainFrame::SetStatusTextId(int32_t id, bool force) {
    if (IsLocked(force))
        return;
    // A negative id skips the lookup, because the cast would turn -1 into 4294967295. It then
    // shows the idle text, as an id without a string does, and an empty text if that string is
    // missing too.
    std::optional<QString> text = id >= 0 ? TQStringTable::Lookup(uint32_t(id)) : std::nullopt;
    if (!text)
        text = TQStringTable::Lookup(IdleText);
    SetStatusText(text.value_or(QString()), force);
}

// Only the locks taken here are given back: a "not busy" without its "busy" (one ignored
// while a script held the bar, or a second "off") must not release a lock that a running
// operation holds.
void CMainFrame::SetBusy(bool busy, bool immediate, bool force) {
    if (IsLocked(force))
        return;
    // The bar changes even when there is no application object; only the idle lock below depends
    // on one.
    m_wndStatusBar.SetBusy(busy, immediate);
    CTavoraApp* app = TavoraApp();
    if (app == nullptr)
        return;
    if (busy) {
        app->LockIdle(true);
        ++m_nBusyLocks;
    } else if (m_nBusyLocks > 0) {
        app->LockIdle(false);
        --m_nBusyLocks;
    }
}

void CMainFrame::BeginProgress(int32_t from, int32_t to, bool force) {
    // A forced begin takes the progress for itself: unforced begins and ends return early until a
    // forced EndProgress clears the flag.
    if (force)
        m_bProgressLock = true;
    else if (m_bProgressLock)
        return;
    m_wndProgress.SetSize(100);
    m_wndProgress.repaint();
    // No position has been shown yet, so a first SetProgress(0) is not dropped as a repeat.
    m_nLastProgressPos = -1;
    // Only the length of the range is kept. The subtraction runs in 64 bits because the difference
    // of two 32-bit values can overflow.
    m_nProgressRange = int32_t(int64_t(to) - int64_t(from));
    // The control always runs from 0 to 100, since SetProgress hands it percentages and not
    // positions.
    m_wndProgress.SetRange(0, 100, 1);
    if (isMinimized())
        m_bTitleProgress = true;
}

// The percentage is computed in 64 bits (scripts pass any position) and the control is
// touched only when what it shows changes.
int CMainFrame::SetProgress(int32_t position, bool force) {
    if (IsLocked(force))
        return 0;
    if (position == m_nLastProgressPos)
        return 0;
    m_nLastProgressPos = position;
    // At least 1, so an empty range cannot divide by zero. With a range of 200, position 50 gives
    // 25 and position 300 gives 150, clamped to 100.
    const int64_t range = std::max<int64_t>(m_nProgressRange, 1);
    const int percent = int(std::clamp<int64_t>(int64_t(position) * 100 / range, 0, 100));
    if (m_wndProgress.isHidden() || m_wndProgress.value() != percent) {
        m_wndProgress.SetPos(percent);
        m_wndProgress.repaint();
    }
    if (isMinimized() || m_bTitleProgress) {
        // Once set, the flag keeps the title up to date even after the window is restored, until
        // EndProgress puts the normal title back.
        m_bTitleProgress = true;
        const QString title = TQFormat(u"%s - %d%%", TQStringTable::Lookup(128).value_or(QString()), percent);
        if (windowTitle() != title) {
            // A title ending in "%" is taken for a progress title and not saved. Otherwise the
            // step from 25% to 26% would store the 25% title as the normal one.
            if (!windowTitle().endsWith(u'%'))
                m_strNormalTitle = windowTitle();
            setWindowTitle(title);
        }
    }
    return 0;
}

void CMainFrame::SetProgressRange(int32_t from, int32_t to, bool force) {
    if (IsLocked(force))
        return;
    m_nProgressRange = int32_t(int64_t(to) - int64_t(from));
    const int32_t last = m_nLastProgressPos;
    // Going through 0 gets past the check for a repeated position, so the last one is computed
    // again with the new range: position 50 moves from 50% to 25% when the range grows from 100 to
    // 200.
    SetProgress(0, force);
    SetProgress(last, force);
}

int CMainFrame::EndProgress(bool force) {
    if (force)
        m_bProgressLock = false;
    else if (m_bProgressLock)
        return 0;
    m_wndProgress.SetPos(0);
    m_wndProgress.Clear();
    SetStatusTextId(IdleText, force);
    if (m_bTitleProgress) {
        m_bTitleProgress = false;
        RestoreTitle();
    }
    return 0;
}

void CMainFrame::RestoreTitle() {
    m_bTitleProgress = false;
    // Empty means that no progress title has replaced a normal one yet, so the current title
    // stays.
    if (!m_strNormalTitle.isEmpty())
        setWindowTitle(m_strNormalTitle);
}

void CMainFrame::SetImageInfo(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t sizeKB,
                              int32_t page, int32_t pageCount) {
    QString text;
    if (width != 0 || height != 0 || bitsPerPixel != 0) {
        // Below 24 bits the number of colours is shown, 8 bits giving 256. From 24 bits on a
        // string takes its place, which also keeps the shift below the width of the type.
        if (bitsPerPixel < 24)
            text = TQFormat(u" %lu x %lu x %lu - %luKB ", width, height, uint32_t(1) << bitsPerPixel, sizeKB);
        else
            text = TQFormat(u" %lu x %lu %s - %luKB ", width, height,
                            TQStringTable::Lookup(11060).value_or(QString()), sizeKB);
        if (page > 0)
            text += TQFormat(u" - %d/%d ", page, pageCount);
    }
    const int textWidth = text.isEmpty() ? EmptyInfoWidth : m_wndStatusBar.fontMetrics().horizontalAdvance(text);
    uint32_t id = 0;
    uint32_t style = 0;
    int paneWidth = 0;
    // The pane's id and style are read first so that they can be written back unchanged with the
    // new width.
    m_wndStatusBar.GetPaneInfo(CTQStatusBar::ImageInfo, id, style, paneWidth);
    m_wndStatusBar.SetPaneInfo(CTQStatusBar::ImageInfo, id, style, textWidth);
    m_wndStatusBar.SetPaneText(CTQStatusBar::ImageInfo, text);
    m_wndProgress.Resize();
}
