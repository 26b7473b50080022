#pragma once

#include <cstdint>
#include <span>

// The blackbody table of KSColor: the display colours (sRGB, largest component 255) of
// blackbody light for the CIE 1931 2-degree observer, 1000 K to 40000 K in steps of
// 100 K, ended by a row of temperature 0. The rows are computed at build time.
class KSColorBlackbody {
public:
    struct SRow {
        int32_t kelvin;
        uint8_t red, green, blue, pad;
    };
    // The rows without the end row.
    static std::span<const SRow> Rows();

private:
    static const SRow kRows[];
};
