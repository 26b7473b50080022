#pragma once

#include <cstdint>

// How the image editor prints an image: fitted or scaled, where, with which margins,
// in colour or grey, and whether as a negative.
struct SPageLayout {
    enum EUnits : int32_t { Millimeters = 0, Centimeters = 1, Inches = 2 };
    enum EColorMode : int32_t { Color = 0, Grayscale = 1 };
    // The values the layout dialog accepts.
    static constexpr int32_t MinScale = 1;
    static constexpr int32_t MaxScale = 9999;
    static constexpr int32_t MaxMargin = 32767;

    bool FitToPage = false;
    bool Center = true;
    int32_t Scale = 100; // percent
    double MarginLeft = 20.0;
    double MarginTop = 20.0;
    double MarginRight = 20.0;
    double MarginBottom = 20.0;
    int32_t Units = Millimeters; // the margins' unit
    int32_t ColorMode = Color;
    bool Negative = false;
};
