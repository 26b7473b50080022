/*
 * Computes a dragged top edge from the original rectangle and press point, so successive moves
 * don't accumulate.
 */
#include "dbwindow/ReTrack2.h"

CReTrack2::CReTrack2(const CRect& rect, const QPoint& press) : m_rect(rect), m_press(press) {}

void CReTrack2::AdjustRect(CRect& rect) const {
    rect.left = m_rect.left;
    rect.right = m_rect.right;
    rect.bottom = m_rect.bottom;
    // With bottom 500, a top at 400 becomes 340.
    if (rect.bottom - rect.top < MinHeight)
        rect.top = rect.bottom - MinHeight;
}

CRect CReTrack2::TrackTo(const QPoint& point) const {
    CRect rect = m_rect;
    rect.top += point.y() - m_press.y();
    AdjustRect(rect);
    return rect;
}
