/*
 * Converts doubles to 32-bit integers, with limits for values out of range, and keeps a zoom at or
 * above its minimum.
 */
#include "KSPIPWndMath.h"

#include <cmath>
#include <limits>

int32_t KSPIPWndMath::Trunc(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLow = double(std::numeric_limits<int32_t>::min());
    constexpr double kHigh = double(std::numeric_limits<int32_t>::max());
    if (value <= kLow)
        return std::numeric_limits<int32_t>::min();
    if (value >= kHigh)
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

double KSPIPWndMath::ValidZoom(double zoom, double fallback) {
    // NaN and infinities give the fallback as it is, without applying the minimum.
    if (!std::isfinite(zoom))
        return fallback;
    return zoom < kMinZoom ? kMinZoom : zoom;
}
