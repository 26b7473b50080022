#pragma once

#include "KSBlob.h"
#include "TQBase.h"

#include <cstdint>

class KSPIP;

// The colour arithmetic of the imaging branch: RGB and HSV, RGB and CIE LCh on 16-bit
// linear values, whole images to and from 16-bit CIE Lab planes through Little CMS, the
// white point of a colour temperature, and colour temperature to and from a display
// colour through the blackbody table. Colours passed as 32-bit values are COLORREFs
// (red in the low byte) unless said otherwise.
class KSColor : public CTQBase {
public:
    // Little CMS errors are not reported anywhere: a failed call is its result.
    KSColor();
    ~KSColor() override;

    // r, g, b on 0..1 to hue (degrees, 0..360), saturation and value (0..1). Red wins a
    // tie for the largest component, then green.
    static void RGBtoHSV(double r, double g, double b, double& h, double& s, double& v);
    static void HSVtoRGB(double h, double s, double v, double& r, double& g, double& b);

    // rgb: linear 16-bit red, green, blue; lch: L, C and the hue angle in radians.
    static void RGBtoLCH(const int64_t rgb[3], double lch[3]);
    static void LCHtoRGB(const double lch[3], int64_t rgb[3]);

    // Each given buffer receives one plane of width x height 16-bit values (Little CMS's
    // Lab encoding), rows from the top. Images of 24 bits (B, G, R), 32 bits (B, G, R and
    // an alpha that is skipped) and 48 bits (16-bit B, G, R); false for other depths.
    bool ToLAB16(KSPIP* image, KSBlob* L, KSBlob* a, KSBlob* b);
    // Loads the image, 24 bits, from three such planes.
    bool FromLAB16(KSPIP* image, int width, int height, const KSBlob& L, const KSBlob& a,
                   const KSBlob& b);

    // The daylight white point of 4000 to 25000 K with Y = 1; false and zeros outside.
    static bool WhitePointFromTemp(int kelvin, double& x, double& y, double& Y);
    // That white point as 8-bit sRGB packed red x 65536 + green x 256 + blue (not a
    // COLORREF); false and 0 outside 4000 to 25000 K.
    static bool WhitePointFromTemp(int kelvin, uint32_t& rgb);

    // The blackbody colour of the first table temperature not below kelvin; false, the
    // colour unchanged, above 40000 K.
    static bool RGBFromTemperature(int kelvin, uint32_t& colour);
    // The table temperature whose colour's hue is nearest the colour's (the lowest on a
    // tie); always true.
    static bool TemperatureFromRGB(const uint32_t& colour, int& kelvin);
};
