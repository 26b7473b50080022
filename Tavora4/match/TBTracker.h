#pragma once

#include <QRect>
#include <cstdint>

// Keeps a dragged rectangle on one axis and between two bounds: it keeps the size of the
// rectangle it was made for and moves only across its orientation.
class CTBTracker {
public:
    // Bounds in the coordinates of the rectangle: a horizontal tracker bounds its top, a
    // vertical one its left.
    CTBTracker(const QRect& start, int32_t lower, int32_t upper, bool horizontal);

    // The rectangle moved by the pointer, put back on its axis: the lower bound raises it
    // first, then the upper bound lowers it, so the upper bound wins when both cannot hold.
    QRect AdjustRect(const QRect& moved) const;
    // The start rectangle moved by the pointer's travel, adjusted.
    QRect Track(const QPoint& travel) const;
    const QRect& StartRect() const { return m_start; }

private:
    QRect m_start;
    bool m_bHorizontal;
    int32_t m_nLower;
    int32_t m_nUpper;
};
