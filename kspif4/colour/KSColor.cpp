/*
 * Converts between RGB and HSV by the six 60-degree sectors of the colour circle, with hue in
 * degrees, saturation as a fraction and value on the scale of the RGB input.
 */
#include "KSColor.h"

#include <algorithm>
#include <cmath>

void KSColor::RGBtoHSV(double r, double g, double b, double& h, double& s, double& v) {
    const double max = std::max({r, g, b});
    const double d = max - std::min({r, g, b});
    v = max;
    h = 0;
    s = 0;
    // Grey and black have no hue; leaving here also avoids dividing by zero.
    if (d == 0 || max == 0)
        return;
    s = d / max;
    // Counted from the largest channel. For r = 0.5, g = 1, b = 0 it is (0 - 0.5) / 1 + 2 = 1.5, a
    // hue of 90.
    const double sector = max == r ? (g - b) / d : max == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h = 60 * sector;
    if (h < 0)
        h += 360;
}

void KSColor::HSVtoRGB(double h, double s, double v, double& r, double& g, double& b) {
    if (s == 0) {
        r = g = b = v;
        return;
    }
    const double sector = h / 60;
    const double i = std::floor(sector);
    const double f = sector - i;
    // Hue 90 at full saturation and value gives f = 0.5 and q = 0.5, so case 1 returns 0.5, 1, 0
    // again.
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (int(i)) {
    case 0:
        r = v;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    default:
        r = v;
        g = p;
        b = q;
        break;
    }
}
