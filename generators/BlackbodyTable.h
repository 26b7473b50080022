#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One colour of the blackbody table: the display colour (sRGB, largest component 255)
// of a blackbody's light for the CIE 1931 2-degree observer.
struct SBlackbodyRow {
    int32_t kelvin;
    uint8_t red, green, blue;
};

// The blackbody table from 1000 K to 40000 K in steps of 100 K. Ten rows are fixed
// values the system has always shown; the others are computed by Planck's law and, so
// that the table has no jumps at the fixed rows, moved by the difference between fixed
// and computed values, interpolated in kelvin between the two fixed rows around them.
class CBlackbodyTable {
public:
    static constexpr int kFirst = 1000, kLast = 40000, kStep = 100;
    static constexpr int kRows = (kLast - kFirst) / kStep + 1;

    // The colour-matching functions x, y, z from 360 to 830 nm at 5 nm (95 values each).
    struct SMatchingFunctions {
        std::vector<double> x, y, z;
    };
    // colord-data's CGATS file of the functions; false when it is not that.
    static bool ReadMatchingFunctions(const std::string& path, SMatchingFunctions& out);

    static std::span<const SBlackbodyRow> FixedRows();
    // The plain computation: linear sRGB of the blackbody's XYZ, out-of-gamut colours
    // desaturated by adding white, scaled so the largest component is 1, the sRGB curve.
    static SBlackbodyRow Compute(int kelvin, const SMatchingFunctions& cmf);
    // Every row, fixed ones exact and the others adjusted.
    static std::vector<SBlackbodyRow> Build(const SMatchingFunctions& cmf);
};
