#pragma once

#include "TQBase.h"

// The colour arithmetic of the imaging branch.
class KSColor : public CTQBase {
public:
    // r, g, b on 0..1 to hue (degrees, 0..360), saturation and value (0..1). Red wins a
    // tie for the largest component, then green.
    static void RGBtoHSV(double r, double g, double b, double& h, double& s, double& v);
    static void HSVtoRGB(double h, double s, double v, double& r, double& g, double& b);
};
