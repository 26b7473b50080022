/*
 * Converts colours between red-green-blue and hue-saturation-value, and passes colour records on
 * as three separate bytes. RGBtoHSV takes components from 0 to 255, while HSVtoRGB returns them on
 * the scale of value, 0 to 1, so a round trip needs a multiplication by 255. No state is kept;
 * results leave through the reference parameters.
 */
#include "TQColorConversions.h"

#include <algorithm>
#include <cmath>

void RGB2C3(const STQColor& color, unsigned char& c1, unsigned char& c2, unsigned char& c3) {
    RGB2C3(color.Red, color.Green, color.Blue, c1, c2, c3);
}

void RGB2C3(const ShapeColorInfo& color, unsigned char& c1, unsigned char& c2, unsigned char& c3) {
    RGB2C3(color.C1, color.C2, color.C3, c1, c2, c3);
}

void RGBtoHSV(double red, double green, double blue, double& hue, double& saturation,
              double& value) {
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    value = max;
    // Greys, black included, leave here, so for components of 0 or more neither delta nor max is 0
    // in the divisions below.
    if (max == min) {
        hue = 0.0;
        saturation = 0.0;
        return;
    }
    const double delta = max - min;
    saturation = delta / max;
    if (r == max)
        hue = 60.0 * ((g - b) / delta);
    else if (g == max)
        hue = 60.0 * ((b - r) / delta + 2.0);
    else
        hue = 60.0 * ((r - g) / delta + 4.0);
    // Happens when red is largest and blue exceeds green: (255, 0, 255) gives 60 * -1 = -60, which
    // becomes 300.
    if (hue < 0.0)
        hue += 360.0;
}

void HSVtoRGB(double hue, double saturation, double value, double& red, double& green,
              double& blue) {
    if (saturation == 0.0) {
        red = green = blue = value;
        return;
    }
    // Hue 210, saturation 0.5 and value 0.8 give h 3.5, so sector 3 with f 0.5, p 0.4 and q 0.6:
    // the result is (0.4, 0.6, 0.8).
    const double h = hue / 60.0;
    const double i = std::floor(h);
    const double f = h - i;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    const auto set = [&](double r, double g, double b) {
        red = r;
        green = g;
        blue = b;
    };
    // A hue outside 0-360 (or not a number) falls to the last sector like 360 itself.
    const int sector = (i >= 0.0 && i < 6.0) ? static_cast<int>(i) : 6;
    switch (sector) {
    case 0:
        set(value, t, p);
        break;
    case 1:
        set(q, value, p);
        break;
    case 2:
        set(p, value, t);
        break;
    case 3:
        set(p, q, value);
        break;
    case 4:
        set(t, p, value);
        break;
    default:
        set(value, p, q);
        break;
    }
}
