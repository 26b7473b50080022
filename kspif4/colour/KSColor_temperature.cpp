// Colour temperature to and from a display colour through the blackbody table.
#include "KSColor.h"
#include "KSColorBlackbody.h"

#include <cmath>

namespace {

uint32_t ColorRef(const KSColorBlackbody::SRow& row) {
    return uint32_t(row.red) | uint32_t(row.green) << 8 | uint32_t(row.blue) << 16;
}

double Hue(int red, int green, int blue) {
    double h = 0, s = 0, v = 0;
    KSColor::RGBtoHSV(red / 255.0, green / 255.0, blue / 255.0, h, s, v);
    return h;
}

} // namespace

bool KSColor::RGBFromTemperature(int kelvin, uint32_t& colour) {
    for (const KSColorBlackbody::SRow& row : KSColorBlackbody::Rows())
        if (row.kelvin >= kelvin) {
            colour = ColorRef(row);
            return true;
        }
    return false;
}

bool KSColor::TemperatureFromRGB(const uint32_t& colour, int& kelvin) {
    const double hue = Hue(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
    double best = INFINITY;
    for (const KSColorBlackbody::SRow& row : KSColorBlackbody::Rows()) {
        // Not around the circle: the table's hues lie between red and blue anyway.
        const double difference = std::fabs(Hue(row.red, row.green, row.blue) - hue);
        if (difference < best) {
            best = difference;
            kelvin = row.kelvin;
        }
    }
    return true;
}
