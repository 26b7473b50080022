/*
 * Clamps the height of a dragged rectangle by moving its top edge.
 */
#include "thumbs/ReTr.h"

CRect CReTr::AdjustRect(int32_t top) const {
    CRect rect = m_rect;
    rect.top = top;
    // With bottom 400 and the default limits, top 390 becomes 368 and top 50 becomes 100.
    if (RectHeight(rect) < m_minHeight)
        rect.top = rect.bottom - m_minHeight;
    else if (RectHeight(rect) > m_maxHeight)
        rect.top = rect.bottom - m_maxHeight;
    return rect;
}

const CRect& CReTr::TrackTo(int32_t top) {
    m_tracked = AdjustRect(top);
    return m_tracked;
}
