#pragma once

#include "SelColor.h"
#include "SelMatch.h"
#include "TQDBRec_3.h"
#include "TQSelWeights.h"

#include <array>

// The similarity matchers of a selection run. Setup derives the run's constants once, so
// a comparison of two signatures touches only their 1600 bytes. Every score is finite
// and lies within 0 to 100.
class CTQSelMatcher {
public:
    CTQSelMatcher() { Setup(SSelMatch{}, STQSelWeights{}); }

    void Setup(const SSelMatch& match, const STQSelWeights& weights);

    // The 25 cells of every fourth row and column, each scoring when its summed channel
    // distance is at most 153.
    double Duplicates(const STQMatchInfo& reference, const STQMatchInfo& candidate) const;
    // Colour and shape, cell against the cell at the same place.
    double Quick(const STQMatchInfo& reference, const STQMatchInfo& candidate) const;
    // Colour and shape, letting a cell find its match within two cells around it.
    double Fuzzy(const STQMatchInfo& reference, const STQMatchInfo& candidate) const;
    // A user's colour grid against a signature: the layout cell by cell, or the list
    // colours anywhere in the image.
    static double Color(const SSelColor& color, const STQMatchInfo& candidate);

    // The largest cell distance, and the fuzzy match's tolerance.
    double LargestDistance() const { return m_largest; }
    double Tolerance() const { return m_tolerance; }

    // max(0, F - G) / F x 100; 0 where F is not positive or either value not finite.
    static double Score(double full, double distance);

private:
    struct SOrientations;
    // The fuzzy match's pass test as byte limits: for each reference cell, on a grid padded
    // by the two-cell neighbourhood, a candidate cell passes exactly when every channel's
    // distance is at most its limit. Built by Setup where that form is exact.
    struct SFuzzyLimits {
        static constexpr int Pad = 2;
        static constexpr int Wide = STQMatchInfo::GridSize + 2 * Pad;
        static constexpr int Plane = Wide * Wide;
        static constexpr unsigned char Open = 0xFF;   // compared, no candidate found yet
        static constexpr unsigned char Closed = 0xFE; // padding, not weighed, or never passing
        std::array<unsigned char, Plane> C1{}, C2{}, C3{};
        std::array<unsigned char, Plane> Start{};
        bool Exact = false;
    };
    void SetupFuzzyLimits();
    double FuzzyByLimits(const STQMatchInfo& reference, const STQMatchInfo& candidate) const;
    double QuickPlain(const STQMatchInfo& reference, const STQMatchInfo& candidate) const;
    double QuickWeighted(const STQMatchInfo& reference, const STQMatchInfo& candidate) const;
    double FuzzyCell(const STQMatchInfo& reference, const STQMatchInfo& candidate, int row,
                     int column, double weight) const;
    double FuzzyMirroredCell(const STQMatchInfo& reference, const STQMatchInfo& candidate, int row,
                             int column, double weight) const;

    STQSelWeights m_weights;
    double m_intensity = 0.0; // m, the weight of C1
    double m_color = 0.0;     // l, the weight of the colour channels against the bright share
    double m_largest = 0.0;   // P
    double m_tolerance = 0.0; // T
    double m_weightedFull = 0.0; // F of the weighted quick match
    int m_step = 1;
    int m_taken = 20; // cells per row and column that are compared
    bool m_mirrored = false;
    SFuzzyLimits m_fuzzy;
};
