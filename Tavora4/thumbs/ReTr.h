#pragma once

#include "TQGeometry.h"

#include <cstdint>

// The height tracker of the thumbnail property window's grip: of a dragged rectangle it
// takes only the new top edge, keeps the left, right and bottom edges of the rectangle it
// was made with, and holds the height between its minimum and maximum.
class CReTr {
public:
    static constexpr int32_t DefaultMinHeight = 32;
    static constexpr int32_t DefaultMaxHeight = 300;

    explicit CReTr(const CRect& rect) : m_rect(rect), m_tracked(rect) {}

    void SetMaxHeight(int32_t height) { m_maxHeight = height; }
    int32_t MinHeight() const { return m_minHeight; }
    int32_t MaxHeight() const { return m_maxHeight; }
    // The rectangle for a drag that brought the top edge to top.
    CRect AdjustRect(int32_t top) const;
    // Moves the tracked rectangle's top edge; the adjusted rectangle.
    const CRect& TrackTo(int32_t top);
    const CRect& Tracked() const { return m_tracked; }

private:
    CRect m_rect;
    CRect m_tracked;
    int32_t m_minHeight = DefaultMinHeight;
    int32_t m_maxHeight = DefaultMaxHeight;
};
