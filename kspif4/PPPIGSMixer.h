#pragma once

#include "KSPIPPixelIterator.h"

#include <cstdint>

// Channel mixer to grey: grey = red x wr + green x wg + blue x wb (weights in percent),
// clamped to 0..255, written to all three channels.
class PPPIGSMixer : public KSPIPPixelIterator {
public:
    PPPIGSMixer(KSPIP* image, int16_t red, int16_t green, int16_t blue);

    bool ProcessRow(int row, int x, int count, RGBTRIPLE* rowStart) override;

private:
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
};
