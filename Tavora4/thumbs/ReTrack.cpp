#include "thumbs/ReTrack.h"

#include <cstdlib>

CRect CReTrack::AdjustRect(int32_t left) const {
    CRect rect = m_rect;
    rect.left = left;
    // Dragged past the right edge or too close to it, the edge stops at the minimum.
    if (left > rect.right || std::abs(rect.right - left) < MinWidth)
        rect.left = rect.right - MinWidth;
    return rect;
}

const CRect& CReTrack::TrackTo(int32_t left) {
    m_tracked = AdjustRect(left);
    return m_tracked;
}

CRect CReTrack::GetTrueRect() const {
    CRect rect = m_tracked;
    rect.left -= BorderWidth;
    rect.top -= BorderWidth;
    rect.right += BorderWidth;
    rect.bottom += BorderWidth;
    return rect;
}
