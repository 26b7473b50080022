#pragma once

#include <cstdint>

// A width and a height in 32-bit signed units, as stored records keep them.
struct CSize {
    int32_t cx = 0;
    int32_t cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle by its four edges in 32-bit signed units, as stored records keep them.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const CRect&, const CRect&) = default;
};

inline int32_t RectWidth(const CRect& r) { return r.right - r.left; }
inline int32_t RectHeight(const CRect& r) { return r.bottom - r.top; }
// No area: right not beyond left, or bottom not beyond top.
inline bool IsRectEmpty(const CRect& r) { return r.right <= r.left || r.bottom <= r.top; }
