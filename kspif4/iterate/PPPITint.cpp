/*
 * Recolours an image with one hue and saturation while each pixel keeps its own HSV value, so
 * light and dark survive; KSPIP::Tint runs it over the image.
 */
#include "PPPITint.h"

#include "KSColor.h"
#include "KSPIP.h"

#include <algorithm>
#include <cmath>

PPPITint::PPPITint(KSPIP* image, COLORREF colour, int16_t strength) : KSPIPPixelIterator(image) {
    KSColor::RGBtoHSV(GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                      GetBValue(colour) / 255.0, m_hue, m_saturation, m_value);
    // Strength scales the saturation: 50 halves it, 150 counts as 100, and 0 or less leaves plain
    // grey.
    m_saturation *= std::clamp<int>(strength, 0, 100) / 100.0;
}

bool PPPITint::ProcessRow(int, int x, int count, RGBTRIPLE* rowStart) {
    for (RGBTRIPLE* px = rowStart + x; px < rowStart + x + count; ++px) {
        double h, s, v, r, g, b;
        KSColor::RGBtoHSV(px->rgbtRed / 255.0, px->rgbtGreen / 255.0, px->rgbtBlue / 255.0, h, s,
                          v);
        // Only v of the pixel is used; its own hue and saturation are dropped.
        KSColor::HSVtoRGB(m_hue, m_saturation, v, r, g, b);
        px->rgbtRed = uint8_t(std::trunc(r * 255));
        px->rgbtGreen = uint8_t(std::trunc(g * 255));
        px->rgbtBlue = uint8_t(std::trunc(b * 255));
    }
    return true;
}

bool KSPIP::Tint(COLORREF colour, int16_t strength) {
    PPPITint tint(this, colour, strength);
    return tint.ProcessPixels();
}
