/*
 * Keeps the latest keys and point of a drag and hands them to the owner's tick at each timeout,
 * until Stop. Scrolling and opening are static helpers that take what they need as arguments; the
 * rest lives in static fields and is timed by a replaceable clock.
 */
#include "dbwindow/DropHover.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace {

CDropHover::Clock& InstalledClock() {
    static CDropHover::Clock clock;
    return clock;
}

} // namespace

CDropHover::CDropHover(QObject* owner, Tick tick) {
    setParent(owner);
    m_timer.setParent(this);
    m_timer.setObjectName(u"dropHoverTimer"_qs);
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this, tick = std::move(tick)] { tick(m_keys, m_point); });
}

void CDropHover::Start(Qt::KeyboardModifiers keys, const QPoint& point) {
    Follow(keys, point);
    m_timer.start();
}

void CDropHover::Follow(Qt::KeyboardModifiers keys, const QPoint& point) {
    m_keys = keys;
    m_point = point;
}

void CDropHover::Stop() {
    m_timer.stop();
}

void CDropHover::SetClock(Clock clock) {
    InstalledClock() = std::move(clock);
}

std::chrono::steady_clock::time_point CDropHover::Now() {
    const Clock& clock = InstalledClock();
    return clock ? clock() : std::chrono::steady_clock::now();
}

void CDropHover::ScrollAtEdge(QAbstractItemView& view, const QPoint& point) {
    QScrollBar* bar = view.verticalScrollBar();
    const int height = view.viewport()->height();
    // In a viewport 200 high, 0 to 10 scrolls up and 190 to 199 down; a point below the viewport
    // does nothing.
    if (point.y() <= ScrollZone)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= height - ScrollZone && point.y() < height)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

bool CDropHover::ShouldOpen(uint32_t under, bool closed) {
    if (under != s_item) {
        s_item = 0;
        s_timed = false;
    }
    if (!closed)
        return false;
    // The delay must be exceeded: at exactly 500 ms the item stays closed. Opening clears the
    // rest, so the next one starts from zero.
    if (under == s_item && s_timed && Now() - s_since > ExpandDelay) {
        s_item = 0;
        s_timed = false;
        return true;
    }
    if (!s_timed) {
        s_item = under;
        s_since = Now();
        s_timed = true;
    }
    return false;
}
