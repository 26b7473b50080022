#pragma once

#include "TQGeometry.h"

#include <cstdint>

// The width tracker of the one-click bar's left edge: of a dragged rectangle it takes only
// the new left edge, keeps the top, right and bottom edges of the rectangle it was made
// with, and never lets the rectangle get narrower than the minimum width.
class CReTrack {
public:
    static constexpr int32_t MinWidth = 64;
    // The hatched border the tracker draws around the rectangle: its handle size less one.
    static constexpr int32_t BorderWidth = 3;

    explicit CReTrack(const CRect& rect) : m_rect(rect), m_tracked(rect) {}

    // The rectangle for a drag that brought the left edge to left.
    CRect AdjustRect(int32_t left) const;
    // Moves the tracked rectangle's left edge; the adjusted rectangle.
    const CRect& TrackTo(int32_t left);
    const CRect& Tracked() const { return m_tracked; }
    // The tracked rectangle with the hatched border around it.
    CRect GetTrueRect() const;
    bool Changed() const { return m_tracked != m_rect; }

private:
    CRect m_rect;
    CRect m_tracked;
};
