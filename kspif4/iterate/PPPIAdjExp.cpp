/*
 * Brightens or darkens by exposure steps: each pixel's HSV value is multiplied by 2 to the power
 * of the exposure, with hue and saturation kept.
 */
#include "PPPIAdjExp.h"

#include "KSColor.h"

#include <algorithm>
#include <cmath>

PPPIAdjExp::PPPIAdjExp(KSPIP* image, double exposure)
    : KSPIPPixelIterator(image), m_exposure(exposure), m_factor(std::pow(2.0, exposure)) {}

bool PPPIAdjExp::ProcessRow(int, int x, int count, RGBTRIPLE* rowStart) {
    for (RGBTRIPLE* px = rowStart + x; px < rowStart + x + count; ++px) {
        double h, s, v, r, g, b;
        KSColor::RGBtoHSV(px->rgbtRed / 255.0, px->rgbtGreen / 255.0, px->rgbtBlue / 255.0, h, s,
                          v);
        // The cap keeps channels within a byte: at exposure 1 a grey of 200 would double to 400
        // and becomes 255.
        KSColor::HSVtoRGB(h, s, std::min(v * m_factor, 1.0), r, g, b);
        px->rgbtRed = uint8_t(std::trunc(r * 255.0));
        px->rgbtGreen = uint8_t(std::trunc(g * 255.0));
        px->rgbtBlue = uint8_t(std::trunc(b * 255.0));
    }
    return true;
}
