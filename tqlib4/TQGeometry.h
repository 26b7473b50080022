#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

// A position in 32-bit signed units.
struct CPoint {
    int32_t x = 0;
    int32_t y = 0;

    QPoint ToQPoint() const { return {x, y}; }
    static CPoint FromQPoint(const QPoint& p) { return {p.x(), p.y()}; }

    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// A width and a height in 32-bit signed units, as stored records keep them.
struct CSize {
    int32_t cx = 0;
    int32_t cy = 0;

    QSize ToQSize() const { return {cx, cy}; }
    static CSize FromQSize(const QSize& s) { return {s.width(), s.height()}; }

    friend bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle by its four edges in 32-bit signed units, as stored records keep them. The
// right and bottom edges lie outside the rectangle, as in Windows; the conversions keep
// that, so a rectangle and its QRect cover the same pixels.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    QRect ToQRect() const { return {left, top, right - left, bottom - top}; }
    static CRect FromQRect(const QRect& r) {
        return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    }

    friend bool operator==(const CRect&, const CRect&) = default;
};

inline int32_t RectWidth(const CRect& r) { return r.right - r.left; }
inline int32_t RectHeight(const CRect& r) { return r.bottom - r.top; }
// No area: right not beyond left, or bottom not beyond top.
inline bool IsRectEmpty(const CRect& r) { return r.right <= r.left || r.bottom <= r.top; }
