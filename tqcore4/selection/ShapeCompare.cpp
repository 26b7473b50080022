/*
 * Scores how far a candidate image's grid of cells lies from this shape's grid, with 0 for no
 * difference and higher values for a poorer match. Compare serves methods 1 to 3 and CompareColor
 * serves 6 and 7; each picks one routine by the configured method and has its own answer for other
 * numbers. The comparisons behind Compare add up weighted cell distances and give up with
 * kOverLimit as soon as the running score passes DistanceLimit. The colour ones return a
 * percentage of cells not found, from 0 to 100.
 */
#include "Shape.h"
#include "TavoraSettings.h"

#include <cstdlib>

namespace {

constexpr int kGrid = STQMatchInfo::GridSize;
constexpr double kOverLimit = 10000.0;

inline int Diff(unsigned char a, unsigned char b) {
    return std::abs(int(a) - int(b));
}

// The parameters every comparison derives from the settings.
struct SParams {
    // A reference, not a copy, so the settings must outlive this object. The initialisers run in
    // declaration order: data must stay first and p last, since p is worked out from m and l.
    const CTavoraSettings::SData& data;
    double m;
    double l;
    // The largest distance one cell of weight 1 can have: 255 for B, plus l times the three colour
    // differences at 255 each, C1 scaled by m. With both weights at 50, m and l are 1 and p is
    // 1020.
    double p;

    explicit SParams(const CTavoraSettings& settings)
        : data(settings.Properties()), m(data.IntensityWeight * 0.02), l(data.ColorWeight * 0.02),
          p(l * (m * 255.0 + 510.0) + 255.0) {}
    // Cell weights are percentages: 50 gives 0.5. With weights switched off each cell counts
    // fully.
    double Weight(int cell) const { return data.UseCellWeights ? data.CellWeight(cell) / 100.0 : 1.0; }
};

// The colour tests of the grid comparisons.
template <class A, class B> bool Near(const A& a, const B& b, int tolerance) {
    // C1 is halved, so it may differ twice as much: a tolerance of 10 accepts 20 in C1 but only 10
    // in C2 and C3.
    return 0.5 * Diff(a.C1, b.C1) <= tolerance && Diff(a.C2, b.C2) <= tolerance &&
           Diff(a.C3, b.C3) <= tolerance;
}

} // namespace

double CShape::Compare(const STQMatchInfo& candidate, const CTavoraSettings& settings) const {
    switch (settings.Properties().Method) {
    case 1:
        return MatchDuplicates(candidate, settings);
    case 2:
        return MatchShapeColorQuick(candidate, settings);
    case 3:
        return MatchShapeColor(candidate, settings);
    default:
        return 0.0;
    }
}

double CShape::MatchDuplicates(const STQMatchInfo& candidate, const CTavoraSettings& settings) const {
    const SParams p(settings);
    double s = 0.0;
    // Samples every fourth cell in both directions, which keeps this test cheap.
    for (int row = 0; row < kGrid; row += 4) {
        for (int column = 0; column < kGrid; column += 4) {
            const int i = STQMatchInfo::CellIndex(row, column);
            const ShapeColorInfo& a = m_original.Cells[i];
            const ShapeColorInfo& b = candidate.Cells[i];
            s += p.Weight(i) * (Diff(a.C1, b.C1) + Diff(a.C2, b.C2) + Diff(a.C3, b.C3));
            // 765 is 3 * 255, so one completely different cell of weight 1 adds 1.0 to the score.
            // The limit is tested after each cell; a score equal to it still passes.
            if (s / 765.0 > p.data.DistanceLimit)
                return kOverLimit;
        }
    }
    return s / 765.0;
}

double CShape::MatchShapeColorQuick(const STQMatchInfo& candidate, const CTavoraSettings& settings) const {
    const SParams p(settings);
    // Twenty cells at the maximum distance make a score of 1.0.
    const double full = 20.0 * p.p;
    double s = 0.0;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            const int i = STQMatchInfo::CellIndex(row, column);
            const ShapeColorInfo& a = m_original.Cells[i];
            const ShapeColorInfo& b = candidate.Cells[i];
            const double w = p.Weight(i);
            s += w * Diff(a.B, b.B) + w * p.l * (p.m * Diff(a.C1, b.C1) + Diff(a.C2, b.C2) + Diff(a.C3, b.C3));
        }
        // Tested once per row rather than per cell, as the sum only needs to be cut short roughly.
        if (s / full > p.data.DistanceLimit)
            return kOverLimit;
    }
    return s <= 0.0 ? 0.0 : s / full;
}

double CShape::MatchShapeColor(const STQMatchInfo& candidate, const CTavoraSettings& settings) const {
    const SParams p(settings);
    const double full = 32.0 * p.p;
    double s = 0.0;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            const int i = STQMatchInfo::CellIndex(row, column);
            const ShapeColorInfo& a = m_original.Cells[i];
            const double w = p.Weight(i);
            // B takes no part in this test. The weight scales the differences, so at weight 1 a C2
            // difference of 50 passes and 51 fails, while at weight 0.5 even 100 passes.
            const auto passes = [&](const ShapeColorInfo& b) {
                return w * p.m * Diff(a.C1, b.C1) <= 50 && w * Diff(a.C2, b.C2) <= 50 &&
                       w * Diff(a.C3, b.C3) <= 50;
            };
            const auto distance = [&](const ShapeColorInfo& b) {
                return w * p.l * (Diff(a.C2, b.C2) + p.m * Diff(a.C1, b.C1) + Diff(a.C3, b.C3)) +
                       w * Diff(a.B, b.B);
            };
            // Searches up to two cells away, clipped at the grid's edges, row by row from the top
            // left. The first passing cell ends the search, even if a nearer one follows. Its
            // distance is multiplied by the steps moved plus one: two rows up and one column left
            // costs four times. If none passes, the cell costs the full, unweighted p.
            const auto windowed = [&] {
                for (int r = std::max(0, row - 2); r <= std::min(kGrid - 1, row + 2); ++r) {
                    for (int c = std::max(0, column - 2); c <= std::min(kGrid - 1, column + 2); ++c) {
                        const ShapeColorInfo& b = candidate.Cells[STQMatchInfo::CellIndex(r, c)];
                        if (passes(b))
                            return distance(b) * (std::abs(row - r) + std::abs(column - c) + 1);
                    }
                }
                return p.p;
            };
            const double add = passes(candidate.Cells[i]) ? distance(candidate.Cells[i]) : windowed();
            s += add;
        }
        if (s / full > p.data.DistanceLimit)
            return kOverLimit;
    }
    return s <= 0.0 ? 0.0 : s / full;
}

double CShape::CompareColor(const STQMatchInfo& candidate, const CTavoraSettings& settings) const {
    const CTavoraSettings::SData& data = settings.Properties();
    if (data.Method == 7)
        return CompareColorList(candidate, data.ColorTolerance);
    if (data.Method == 6)
        return CompareColorLayout(candidate, data.ColorTolerance);
    return 100.0;
}

// The share of list colour cells not found: each list colour in use looks for 20 cells.
double CShape::CompareColorList(const STQMatchInfo& candidate, int tolerance) const {
    // Shared by all list colours, so a candidate cell is credited to one colour only, the earliest
    // that claims it.
    bool taken[STQMatchInfo::CellCount] = {};
    double s = 0.0;
    int used = 0;
    for (int column = 0; column < kGrid; ++column) {
        // The colour list sits in row 0 of the grid. Percentage only tells whether an entry is in
        // use; its size does not affect the score.
        const SColPercMatchInfo& a = GridCell(STQMatchInfo::CellIndex(0, column));
        if (!a.Percentage)
            continue;
        ++used;
        int need = 20;
        for (int row = 0; row < kGrid && need >= 0; ++row) {
            for (int c = 0; c < kGrid && need >= 0; ++c) {
                const int i = STQMatchInfo::CellIndex(row, c);
                if (!taken[i] && Near(a, candidate.Cells[i], tolerance)) {
                    taken[i] = true;
                    --need;
                }
            }
        }
        // need can end at -1, which counts as nothing missing.
        s += std::max(need, 0);
    }
    // With two colours in use, one finding 5 cells and the other enough, s is 15 and the result 15
    // / 40 * 100 = 37.5. An empty list gives 100, which also avoids dividing by zero.
    return used ? s / (used * 20.0) * 100.0 : 100.0;
}

double CShape::CompareColorLayout(const STQMatchInfo& candidate, int tolerance) const {
    int found = 0;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            if (!GridCell(STQMatchInfo::CellIndex(row, column)).Percentage)
                continue;
            bool hit = false;
            // Tries the cell itself and its neighbours above, to the left and diagonally between;
            // one agreeing position is enough.
            for (int r = std::max(0, row - 1); r <= row && !hit; ++r) {
                for (int c = std::max(0, column - 1); c <= column && !hit; ++c) {
                    const int i = STQMatchInfo::CellIndex(r, c);
                    hit = Near(GridCell(i), candidate.Cells[i], tolerance);
                }
            }
            found += hit ? 1 : 0;
        }
    }
    // Cells not in use count as not found: 100 hits give 75.
    return found == 0 ? 100.0 : (400 - found) * 0.25;
}
