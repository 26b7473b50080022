/*
 * Computes display colours of blackbodies by summing Planck's law against the colour-matching
 * functions and converting the result to sRGB bytes. Build runs this computation twice over: first
 * at the fixed temperatures to find how far it is off there, then for each row of the table,
 * shifted by the interpolated difference. The matching functions must have been read successfully
 * beforehand, because Compute indexes 95 samples without checking the sizes.
 */
#include "BlackbodyTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// 95 samples in steps of 5 nm run from 360 to 360 + 94 * 5 = 830 nm.
constexpr int kFirstNm = 360, kStepNm = 5, kSamples = 95;

// Build needs these in ascending order, with the first and last at the ends of the table and each
// on a 100 K step; a temperature off the step would never appear as an exact row.
constexpr SBlackbodyRow kFixed[] = {
    {1000, 255, 56, 0},    {2000, 255, 137, 18},  {3000, 255, 180, 107}, {4000, 255, 209, 163},
    {5000, 255, 228, 206}, {6500, 255, 249, 253}, {6600, 254, 249, 255}, {10000, 204, 219, 255},
    {20000, 168, 197, 255}, {40000, 155, 188, 255},
};

// Spectral radiant exitance up to a constant factor; the scale drops out below.
double Planck(double nm, double kelvin) {
    constexpr double c2 = 1.438776877e-2;  // m K
    const double metres = nm * 1e-9;
    // expm1 keeps its precision for small exponents, where exp(x) - 1 would lose digits.
    return 1.0 / (std::pow(metres, 5) * std::expm1(c2 / (metres * kelvin)));
}

double Encode(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

std::array<int, 3> Channels(const SBlackbodyRow& row) { return {row.red, row.green, row.blue}; }

} // namespace

bool CBlackbodyTable::ReadMatchingFunctions(const std::string& path, SMatchingFunctions& out) {
    std::ifstream in(path);
    std::string line;
    bool data = false;
    while (!data && std::getline(in, line))
        data = line.rfind("BEGIN_DATA", 0) == 0 && line.find("FORMAT") == std::string::npos;
    if (!data)
        return false;
    std::vector<double>* rows[] = {&out.x, &out.y, &out.z};
    for (std::vector<double>* row : rows) {
        if (!std::getline(in, line))
            return false;
        std::istringstream values(line);
        row->clear();
        for (double v; values >> v;)
            row->push_back(v);
        // Parsing ends at the first item that is not a number, so a damaged line shows up here as
        // a wrong count. On false, out may already be partly filled.
        if (row->size() != kSamples)
            return false;
    }
    return true;
}

std::span<const SBlackbodyRow> CBlackbodyTable::FixedRows() { return kFixed; }

SBlackbodyRow CBlackbodyTable::Compute(int kelvin, const SMatchingFunctions& cmf) {
    double X = 0, Y = 0, Z = 0;
    for (size_t i = 0; i < kSamples; ++i) {
        const double m = Planck(kFirstNm + kStepNm * double(i), kelvin);
        X += m * cmf.x[i];
        Y += m * cmf.y[i];
        Z += m * cmf.z[i];
    }
    // IEC 61966-2-1 XYZ to linear sRGB.
    std::array<double, 3> rgb = {3.2406 * X - 1.5372 * Y - 0.4986 * Z,
                                 -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
                                 0.0557 * X - 0.2040 * Y + 1.0570 * Z};
    // The amount that lifts the most negative component to zero, or 0 when none is negative: (2.0,
    // 0.5, -0.1) gets 0.1 added and becomes (2.1, 0.6, 0).
    const double white = std::max(0.0, -*std::min_element(rgb.begin(), rgb.end()));
    for (double& c : rgb)
        c += white;
    const double top = *std::max_element(rgb.begin(), rgb.end());
    std::array<uint8_t, 3> bytes{};
    for (size_t c = 0; c < 3; ++c)
        bytes[c] = uint8_t(std::lround(255 * Encode(top > 0 ? rgb[c] / top : 0)));
    return {kelvin, bytes[0], bytes[1], bytes[2]};
}

std::vector<SBlackbodyRow> CBlackbodyTable::Build(const SMatchingFunctions& cmf) {
    std::vector<SBlackbodyRow> rows;
    rows.reserve(kRows);
    std::array<std::array<int, 3>, std::size(kFixed)> delta{};
    for (size_t i = 0; i < std::size(kFixed); ++i) {
        const auto given = Channels(kFixed[i]), computed = Channels(Compute(kFixed[i].kelvin, cmf));
        for (size_t c = 0; c < 3; ++c)
            delta[i][c] = given[c] - computed[c];
    }
    size_t below = 0;  // the fixed row at or below the temperature
    for (int kelvin = kFirst; kelvin <= kLast; kelvin += kStep) {
        // The bound stops below at the second to last row, so below + 1 stays valid; at 40000 K
        // this gives t = 1 and the last row's difference in full.
        while (below + 2 < std::size(kFixed) && kFixed[below + 1].kelvin <= kelvin)
            ++below;
        const double t = double(kelvin - kFixed[below].kelvin) /
                         (kFixed[below + 1].kelvin - kFixed[below].kelvin);
        const auto computed = Channels(Compute(kelvin, cmf));
        std::array<uint8_t, 3> out{};
        for (size_t c = 0; c < 3; ++c) {
            // At 2500 K, halfway between 2000 and 3000, differences of 4 and 8 give a shift of 6.
            // At a fixed row t is 0 or 1, so the shift is exactly that row's difference and the
            // fixed colour comes out.
            const double shift = delta[below][c] + t * (delta[below + 1][c] - delta[below][c]);
            // Clamped while still a long, since a shifted value below 0 or above 255 would wrap
            // around in a byte.
            out[c] = uint8_t(std::clamp<long>(computed[c] + std::lround(shift), 0, 255));
        }
        rows.push_back({kelvin, out[0], out[1], out[2]});
    }
    return rows;
}
