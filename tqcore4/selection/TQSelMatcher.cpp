#include "TQSelMatcher.h"

#include "Shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kGrid = STQMatchInfo::GridSize;
constexpr double kMinWeight = 0.000001;

inline int Diff(unsigned char a, unsigned char b) {
    return std::abs(int(a) - int(b));
}

inline const ShapeColorInfo& At(const STQMatchInfo& info, int row, int column) {
    return info.Cells[STQMatchInfo::CellIndex(row, column)];
}

// The reference cell compared with the candidate's cell (row, column) in orientation o:
// as is, mirrored left-right, flipped top-bottom, turned by 180 degrees.
inline const ShapeColorInfo& Oriented(const STQMatchInfo& info, int row, int column, int o) {
    const int r = (o & 2) ? kGrid - 1 - row : row;
    const int c = (o & 1) ? kGrid - 1 - column : column;
    return At(info, r, c);
}

} // namespace

double CTQSelMatcher::Score(double full, double distance) {
    if (!(full > 0.0) || !std::isfinite(full) || !std::isfinite(distance))
        return 0.0;
    return std::max(0.0, full - distance) / full * 100.0;
}

void CTQSelMatcher::Setup(const SSelMatch& match, const STQSelWeights& weights) {
    m_weights = weights;
    m_intensity = match.IntensityWeight * 0.2;
    m_color = match.ColorWeight * 0.05;
    m_largest = m_color * (m_intensity * 255.0 + 510.0) + 255.0;
    m_tolerance = m_largest / 15.0;
    m_step = match.HalfSampling ? 2 : 1;
    m_taken = kGrid / m_step;
    m_mirrored = match.FindMirrored != 0;
    m_weightedFull = 0.0;
    for (int column = 0; column < kGrid; column += m_step)
        for (int row = 0; row < kGrid; row += m_step)
            m_weightedFull += m_largest * m_weights[STQMatchInfo::CellIndex(row, column)];
}

double CTQSelMatcher::Duplicates(const STQMatchInfo& reference, const STQMatchInfo& candidate) const {
    const int orientations = m_mirrored ? 4 : 1;
    int sum = 0;
    for (int row = 0; row < kGrid; row += 4) {
        for (int column = 0; column < kGrid; column += 4) {
            const ShapeColorInfo& b = At(candidate, row, column);
            int d = 765;
            for (int o = 0; o < orientations; ++o) {
                const ShapeColorInfo& a = Oriented(reference, row, column, o);
                d = std::min(d, Diff(a.C1, b.C1) + Diff(a.C2, b.C2) + Diff(a.C3, b.C3));
            }
            if (d <= 153)
                sum += 765 - d;
        }
    }
    return sum / 19125.0 * 100.0;
}

double CTQSelMatcher::Quick(const STQMatchInfo& reference, const STQMatchInfo& candidate) const {
    return m_weights.Type == 0 ? QuickPlain(reference, candidate) : QuickWeighted(reference, candidate);
}

// Unweighted, the distance sums per channel: G = l x m x S1 + l x (S2 + S3) + SB.
double CTQSelMatcher::QuickPlain(const STQMatchInfo& reference, const STQMatchInfo& candidate) const {
    const int orientations = m_mirrored ? 4 : 1;
    double best = 0.0;
    for (int o = 0; o < orientations; ++o) {
        int s1 = 0;
        int s23 = 0;
        int sB = 0;
        for (int column = 0; column < kGrid; column += m_step) {
            for (int row = 0; row < kGrid; row += m_step) {
                const ShapeColorInfo& a = Oriented(reference, row, column, o);
                const ShapeColorInfo& b = At(candidate, row, column);
                s1 += Diff(a.C1, b.C1);
                s23 += Diff(a.C2, b.C2) + Diff(a.C3, b.C3);
                sB += Diff(a.B, b.B);
            }
        }
        const double g = m_color * (m_intensity * s1 + s23) + sB;
        best = o == 0 ? g : std::min(best, g);
    }
    return Score(double(m_taken * m_taken) * m_largest, best);
}

double CTQSelMatcher::QuickWeighted(const STQMatchInfo& reference, const STQMatchInfo& candidate) const {
    const int orientations = m_mirrored ? 4 : 1;
    double best = 0.0;
    for (int o = 0; o < orientations; ++o) {
        double g = 0.0;
        for (int column = 0; column < kGrid; column += m_step) {
            for (int row = 0; row < kGrid; row += m_step) {
                const double w = m_weights[STQMatchInfo::CellIndex(row, column)];
                if (w <= kMinWeight)
                    continue;
                const ShapeColorInfo& a = Oriented(reference, row, column, o);
                const ShapeColorInfo& b = At(candidate, row, column);
                g += w * (m_color * (m_intensity * Diff(a.C1, b.C1) + Diff(a.C2, b.C2) +
                                     Diff(a.C3, b.C3)) +
                          Diff(a.B, b.B));
            }
        }
        best = o == 0 ? g : std::min(best, g);
    }
    return Score(m_weightedFull, best);
}

double CTQSelMatcher::Fuzzy(const STQMatchInfo& reference, const STQMatchInfo& candidate) const {
    double g = 0.0;
    for (int column = 0; column < kGrid; column += m_step) {
        for (int row = 0; row < kGrid; row += m_step) {
            const double w = m_weights.Type == 0 ? 1.0 : m_weights[STQMatchInfo::CellIndex(row, column)];
            if (w <= kMinWeight)
                continue;
            g += m_mirrored ? FuzzyMirroredCell(reference, candidate, row, column, w)
                            : FuzzyCell(reference, candidate, row, column, w);
        }
    }
    return Score(double(m_taken * m_taken) * m_largest, g);
}

double CTQSelMatcher::FuzzyCell(const STQMatchInfo& reference, const STQMatchInfo& candidate, int row,
                                int column, double w) const {
    const ShapeColorInfo& a = At(reference, row, column);
    const auto passes = [&](const ShapeColorInfo& b) {
        return m_intensity * w * Diff(a.C1, b.C1) <= m_tolerance && w * Diff(a.C2, b.C2) <= m_tolerance &&
               w * Diff(a.C3, b.C3) <= m_tolerance;
    };
    const auto distance = [&](const ShapeColorInfo& b) {
        return Diff(a.B, b.B) +
               w * m_color * (Diff(a.C3, b.C3) + Diff(a.C2, b.C2) + m_intensity * Diff(a.C1, b.C1));
    };
    const ShapeColorInfo& same = At(candidate, row, column);
    if (passes(same))
        return distance(same);
    for (int r = row - 2; r <= row + 2; r += m_step) {
        for (int c = column - 2; c <= column + 2; c += m_step) {
            if (r < 0 || r >= kGrid || c < 0 || c >= kGrid)
                continue;
            const ShapeColorInfo& b = At(candidate, r, c);
            if (passes(b))
                return (std::abs(row - r) + std::abs(column - c) + 1) * distance(b);
        }
    }
    return m_largest;
}

// Per channel the smallest distance of the four orientations of the reference cell.
struct CTQSelMatcher::SOrientations {
    double E1 = 0.0;
    double E2 = 0.0;
    double E3 = 0.0;
    double EB = 0.0;
};

double CTQSelMatcher::FuzzyMirroredCell(const STQMatchInfo& reference, const STQMatchInfo& candidate,
                                        int row, int column, double w) const {
    const auto minima = [&](const ShapeColorInfo& b) {
        SOrientations e{1e300, 1e300, 1e300, 1e300};
        for (int o = 0; o < 4; ++o) {
            const ShapeColorInfo& a = Oriented(reference, row, column, o);
            e.E1 = std::min(e.E1, m_intensity * w * Diff(a.C1, b.C1));
            e.E2 = std::min(e.E2, m_intensity * w * Diff(a.C2, b.C2));
            e.E3 = std::min(e.E3, m_intensity * w * Diff(a.C3, b.C3));
            e.EB = std::min(e.EB, w * Diff(a.B, b.B));
        }
        return e;
    };
    const auto passes = [&](const SOrientations& e) {
        return e.E1 <= m_tolerance && e.E2 <= m_tolerance && e.E3 <= m_tolerance;
    };
    const auto distance = [&](const SOrientations& e) { return m_color * (e.E1 + e.E2 + e.E3) + e.EB; };
    const SOrientations same = minima(At(candidate, row, column));
    if (passes(same))
        return distance(same);
    for (int r = row - 2; r <= row + 2; ++r) {
        for (int c = column - 2; c <= column + 2; ++c) {
            if (r < 0 || r >= kGrid || c < 0 || c >= kGrid)
                continue;
            const SOrientations e = minima(At(candidate, r, c));
            if (passes(e))
                return distance(e) + (std::abs(row - r) + std::abs(column - c) + 1);
        }
    }
    return m_largest;
}

double CTQSelMatcher::Color(const SSelColor& color, const STQMatchInfo& candidate) {
    const int t = std::min(255, int(std::ceil(color.Tolerance * 2.55)));
    const double limit = 3.0 * t;
    // The grid's colours in the signature's opponent form; byte 3 marks a cell in use.
    std::array<ShapeColorInfo, STQMatchInfo::CellCount> grid{};
    for (int i = 0; i < STQMatchInfo::CellCount; ++i) {
        const unsigned char* cell = &color.Grid[size_t(4 * i)];
        CShape::RGB2C(cell[0], cell[1], cell[2], grid[size_t(i)]);
        grid[size_t(i)].B = cell[3];
    }
    double sum = 0.0;
    int used = 0;
    if (color.Mode == 0) {
        for (int i = 0; i < STQMatchInfo::CellCount; ++i) {
            const ShapeColorInfo& a = grid[size_t(i)];
            if (!a.B)
                continue;
            ++used;
            const ShapeColorInfo& b = candidate.Cells[i];
            const double d = Diff(a.C3, b.C3) + Diff(a.C2, b.C2) + 0.5 * Diff(a.C1, b.C1);
            if (d <= limit)
                sum += (765.0 - d) / 765.0;
        }
        return used ? sum / used * 100.0 : 0.0;
    }
    if (color.Mode != 1)
        return 0.0;
    std::array<bool, STQMatchInfo::CellCount> taken{};
    for (int column = 0; column < kGrid; ++column) {
        const ShapeColorInfo& a = grid[size_t(STQMatchInfo::CellIndex(0, column))];
        if (!a.B)
            continue;
        ++used;
        int found = 0;
        for (int row = 0; row < kGrid && found < 20; ++row) {
            for (int c = 0; c < kGrid && found < 20; ++c) {
                const int i = STQMatchInfo::CellIndex(row, c);
                const ShapeColorInfo& b = candidate.Cells[i];
                const double d = Diff(a.C3, b.C3) + Diff(a.C2, b.C2) + 1.2 * Diff(a.C1, b.C1);
                if (taken[size_t(i)] || d > limit)
                    continue;
                taken[size_t(i)] = true;
                sum += (765.0 - d) / 3060.0;
                ++found;
            }
        }
    }
    return used ? sum / (5.0 * used) * 100.0 : 0.0;
}
