#pragma once

#include "KSPIPPixelIterator.h"

// Exposure: every pixel's HSV value times 2 to the exposure in stops, capped at 1.
class PPPIAdjExp : public KSPIPPixelIterator {
public:
    PPPIAdjExp(KSPIP* image, double exposure);

    bool ProcessRow(int row, int x, int count, RGBTRIPLE* rowStart) override;

private:
    double m_exposure = 0;
    double m_factor = 1;
};
