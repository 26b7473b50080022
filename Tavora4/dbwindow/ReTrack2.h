#pragma once

#include "TQGeometry.h"

#include <QPoint>

// The tracker of the expression builder's top edge: it keeps the rectangle it was made
// with and moves only that rectangle's top, by as much as the mouse moved since the press,
// never so far down that the rectangle is lower than MinHeight. There is no upper limit.
class CReTrack2 {
public:
    static constexpr int MinHeight = 160;

    CReTrack2(const CRect& rect, const QPoint& press);

    // Keeps left, right and bottom of the rectangle the tracker was made with and lifts a
    // top that comes too close to the bottom.
    void AdjustRect(CRect& rect) const;
    // The rectangle with the mouse at the point.
    CRect TrackTo(const QPoint& point) const;
    const CRect& Origin() const { return m_rect; }

private:
    CRect m_rect;
    QPoint m_press;
};
