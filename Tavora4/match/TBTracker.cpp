/*
 * Holds a dragged bar to one axis between two bounds, rebuilding each result from the start
 * rectangle so that its size and its other coordinate cannot drift.
 */
#include "match/TBTracker.h"

#include <algorithm>

CTBTracker::CTBTracker(const QRect& start, int32_t lower, int32_t upper, bool horizontal)
    : m_start(start), m_bHorizontal(horizontal), m_nLower(lower), m_nUpper(upper) {}

QRect CTBTracker::AdjustRect(const QRect& moved) const {
    if (m_bHorizontal) {
        // With lower 10, height 4 and upper 100, a top of 5 becomes 14.
        int top = std::max(moved.top(), m_nLower + m_start.height());
        top = std::min(top, m_nUpper);
        return QRect(m_start.left(), top, m_start.width(), m_start.height());
    }
    int left = std::max(moved.left(), m_nLower + m_start.width());
    left = std::min(left, m_nUpper);
    return QRect(left, m_start.top(), m_start.width(), m_start.height());
}

QRect CTBTracker::Track(const QPoint& travel) const {
    return AdjustRect(m_start.translated(m_bHorizontal ? 0 : travel.x(), m_bHorizontal ? travel.y() : 0));
}
