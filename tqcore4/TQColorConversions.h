#pragma once

#include "TQBitmap.h"
#include "TQDBRec_3.h"

// The opponent colour transform of the similarity signature, in integer arithmetic:
// C1 = (R + G + B) / 3, C2 = (R - B + 255) / 2, C3 = (R + B - 2G + 510) / 4. All three
// lie in 0-255; a grey gives C2 = C3 = 127.
inline void RGB2C3(unsigned char red, unsigned char green, unsigned char blue, unsigned char& c1,
                   unsigned char& c2, unsigned char& c3) {
    c1 = static_cast<unsigned char>((red + green + blue) / 3);
    c2 = static_cast<unsigned char>((red - blue + 255) / 2);
    c3 = static_cast<unsigned char>((red + blue - 2 * green + 510) / 4);
}

// The same transform on bytes 0, 1 and 2 of the argument taken as red, green and blue.
void RGB2C3(const STQColor& color, unsigned char& c1, unsigned char& c2, unsigned char& c3);
void RGB2C3(const ShapeColorInfo& color, unsigned char& c1, unsigned char& c2, unsigned char& c3);

// The hexcone model on inputs 0-255: hue in degrees (0 to below 360), saturation and
// value in 0-1.
void RGBtoHSV(double red, double green, double blue, double& hue, double& saturation,
              double& value);
// The inverse; the results are in the scale of the value.
void HSVtoRGB(double hue, double saturation, double value, double& red, double& green,
              double& blue);
