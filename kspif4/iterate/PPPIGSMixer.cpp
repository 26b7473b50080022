/*
 * Turns pixels grey as a weighted sum of their channels, with the weights given in percent.
 */
#include "PPPIGSMixer.h"

#include <algorithm>
#include <cmath>

PPPIGSMixer::PPPIGSMixer(KSPIP* image, int16_t red, int16_t green, int16_t blue)
    : KSPIPPixelIterator(image), m_red(red / 100.0), m_green(green / 100.0), m_blue(blue / 100.0) {}

bool PPPIGSMixer::ProcessRow(int, int x, int count, RGBTRIPLE* rowStart) {
    for (RGBTRIPLE* px = rowStart + x; px < rowStart + x + count; ++px) {
        const double grey =
            px->rgbtRed * m_red + px->rgbtGreen * m_green + px->rgbtBlue * m_blue;
        // Weights need not add up to 100: three of 50 turn white into 382.5, which is clamped to
        // 255.
        const auto value = uint8_t(std::trunc(std::clamp(grey, 0.0, 255.0)));
        px->rgbtRed = px->rgbtGreen = px->rgbtBlue = value;
    }
    return true;
}
