#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <Qt>
#include <chrono>
#include <cstdint>
#include <functional>

class QAbstractItemView;

// The hover of a drag over a tree: near the top or bottom edge the view scrolls a line at
// a time, and a collapsed item the cursor rests on for more than half a second opens. As
// no drag event comes while the cursor rests, the hover asks its owner again every 50 ms
// while a drag is over the view. One resting state serves the whole process: only one
// drag runs at a time.
class CDropHover : public QObject {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Tick = std::function<void(Qt::KeyboardModifiers keys, const QPoint& point)>;
    static constexpr int ScrollZone = 10;
    static constexpr std::chrono::milliseconds ExpandDelay{500};
    static constexpr int IntervalMs = 50;

    // The owner's hover step, run at the last point with the last keys.
    CDropHover(QObject* owner, Tick tick);

    void Start(Qt::KeyboardModifiers keys, const QPoint& point);
    // The point and keys of the latest drag event.
    void Follow(Qt::KeyboardModifiers keys, const QPoint& point);
    void Stop();

    // One line up within the zone at the view's top, one down within the zone at its bottom.
    static void ScrollAtEdge(QAbstractItemView& view, const QPoint& point);
    // Whether the item under the cursor (0 none), collapsed with children when closed, has
    // rested there long enough to open; moving to another item starts the rest anew.
    static bool ShouldOpen(uint32_t under, bool closed);
    // The clock of the rest; an empty one brings back the steady clock.
    static void SetClock(Clock clock);

private:
    static std::chrono::steady_clock::time_point Now();

    QTimer m_timer;
    QPoint m_point;
    Qt::KeyboardModifiers m_keys;
    static inline uint32_t s_item = 0;
    static inline std::chrono::steady_clock::time_point s_since{};
    static inline bool s_timed = false;
};
