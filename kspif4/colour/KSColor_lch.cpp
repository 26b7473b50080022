// RGB and CIE LCh of KSColor, on 16-bit linear values.
#include "KSColor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// f(t) of CIE Lab at every 16-bit value, built once on first use (thread-safe).
const std::vector<double>& LabTable() {
    static const std::vector<double> table = [] {
        std::vector<double> f(65536);
        for (size_t i = 0; i < f.size(); ++i) {
            const double t = double(i) / 65535.0;
            // Near black a straight line replaces the cube root. Index 0 gives 16 / 116, so the
            // lightness of black comes out as 116 x 16 / 116 - 16 = 0.
            f[i] = t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
        }
        return f;
    }();
    return table;
}

// IEC 61966-2-1: linear sRGB (D65) to XYZ, and back.
constexpr double kToXyz[3][3] = {
    {0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};
constexpr double kToRgb[3][3] = {{3.24048, -1.53715, -0.498536},
                                 {-0.969255, 1.87599, 0.0415559},
                                 {0.0556466, -0.204041, 1.05731}};

// Undoes the table's f(t); the divisor of the straight part is 116 x 7.787, rounded.
double Inverse(double f) {
    const double cube = f * f * f;
    return cube > 0.008856 ? cube : (116 * f - 16) / 903.3;
}

} // namespace

void KSColor::RGBtoLCH(const int64_t rgb[3], double lch[3]) {
    const std::vector<double>& table = LabTable();
    double f[3];
    for (int i = 0; i < 3; ++i) {
        // The 0.5 rounds to the nearest index. White gives Z = 1.089 x 65535, so the clamp below
        // is needed to stay inside the table.
        const double v = kToXyz[i][0] * double(rgb[0]) + kToXyz[i][1] * double(rgb[1]) +
                         kToXyz[i][2] * double(rgb[2]) + 0.5;
        f[i] = table[size_t(std::clamp<double>(std::trunc(v), 0, 65535))];
    }
    const double a = 500 * (f[0] - f[1]), b = 200 * (f[1] - f[2]);
    lch[0] = 116 * f[1] - 16;
    lch[1] = std::sqrt(a * a + b * b);
    // The hue is in radians from -pi to pi, not in degrees as in HSV; LCHtoRGB passes it straight
    // to cos and sin.
    lch[2] = std::atan2(b, a);
}

void KSColor::LCHtoRGB(const double lch[3], int64_t rgb[3]) {
    const double L = lch[0];
    const double a = lch[1] * std::cos(lch[2]), b = lch[1] * std::sin(lch[2]);
    // The limit is 903.3 x 0.008856, the lightness at which the straight part of the curve meets
    // the cube.
    const double Y = L <= 7.9996248 ? L / 903.3 : std::pow((L + 16) / 116, 3);
    const double fY = Y > 0.008856 ? (L + 16) / 116 : (903.3 * Y + 16) / 116;
    // Takes off the 0.5 that RGBtoLCH added for rounding.
    const double xyz[3] = {65535 * Inverse(fY + a / 500) - 0.5, 65535 * Y - 0.5,
                           65535 * Inverse(fY - b / 200) - 0.5};
    for (int i = 0; i < 3; ++i) {
        const double v = kToRgb[i][0] * xyz[0] + kToRgb[i][1] * xyz[1] + kToRgb[i][2] * xyz[2];
        // Negative results, from colours outside sRGB, become 0. There is no upper limit, so a
        // caller storing 16 bits must expect values above 65535.
        rgb[i] = v > 0 ? int64_t(v) : 0;
    }
}
