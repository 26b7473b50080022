#pragma once

#include "KSPIPPixelIterator.h"
#include "TQWinDefs.h"

// Tints an image: every pixel takes the tint colour's hue and its saturation scaled by
// the strength (0..100), keeping its own value.
class PPPITint : public KSPIPPixelIterator {
public:
    PPPITint(KSPIP* image, COLORREF colour, int16_t strength);

    bool ProcessRow(int row, int x, int count, RGBTRIPLE* rowStart) override;

private:
    double m_hue = 0;
    double m_saturation = 0;
    double m_value = 0;
};
