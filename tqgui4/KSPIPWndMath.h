#pragma once

#include <cstdint>

// The arithmetic of the image view's geometry. Zoom factors, image sizes and positions
// meet in products that can leave the range of an int (a huge zoom, a damaged setting) or
// be no number at all; every such value reaches an int through Trunc.
class KSPIPWndMath {
public:
    // The smallest zoom the view works with: every division by the zoom stays finite.
    static constexpr double kMinZoom = 0.0001;

    // Truncation towards zero, saturated to the int range; NaN gives 0.
    static int32_t Trunc(double value);
    // A zoom the view can use: NaN and infinities give fallback, the rest is at least
    // kMinZoom.
    static double ValidZoom(double zoom, double fallback);
};
