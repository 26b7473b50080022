// The quick and fuzzy matches against a straightforward form of the same steps (cell by
// cell, in the stored order): the faster forms must give the same scores bit for bit.

#include "TQSelMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kGrid = STQMatchInfo::GridSize;
// A cell whose weight is not above this adds nothing. The cut matters in Cell, where the B
// difference is not scaled by the weight: a cell of weight 0 would pass the tolerance and still
// add its B difference.
constexpr double kMinWeight = 0.000001;

int Diff(unsigned char a, unsigned char b) {
    return std::abs(int(a) - int(b));
}

// Bit 1 of o flips the rows and bit 0 the columns, so 3 is a turn by 180 degrees. With o = 1, row
// 2, column 5 reads row 2, column 14.
const ShapeColorInfo& Oriented(const STQMatchInfo& info, int row, int column, int o) {
    const int r = (o & 2) ? kGrid - 1 - row : row;
    const int c = (o & 1) ? kGrid - 1 - column : column;
    return info.Cells[STQMatchInfo::CellIndex(r, c)];
}

const ShapeColorInfo& At(const STQMatchInfo& info, int row, int column) {
    return Oriented(info, row, column, 0);
}

// The run's constants, derived as the matcher derives them.
struct SStraight {
    STQSelWeights Weights;
    // Members are initialised in the order they are declared, and P needs M and L, T needs P and
    // Taken needs Step, so this order must stay. At weights 30 and 25: M = 6, L = 1.25, P = 1.25 x
    // (6 x 255 + 510) + 255 = 2805 and T = 187.
    double M, L, P, T, WeightedFull = 0.0;
    int Step, Taken;
    bool Mirrored;

    SStraight(const SSelMatch& match, const STQSelWeights& weights)
        : Weights(weights), M(match.IntensityWeight * 0.2), L(match.ColorWeight * 0.05),
          P(L * (M * 255.0 + 510.0) + 255.0), T(P / 15.0), Step(match.HalfSampling ? 2 : 1), Taken(kGrid / Step),
          Mirrored(match.FindMirrored != 0) {
        // Columns run outside and rows inside here and in both matches. Floating-point sums depend
        // on their order, so swapping the loops could change the last bits.
        for (int column = 0; column < kGrid; column += Step)
            for (int row = 0; row < kGrid; row += Step)
                WeightedFull += P * Weights[STQMatchInfo::CellIndex(row, column)];
    }

    // Sums the whole signature once for each orientation of the reference and keeps the smallest
    // total, so one orientation has to fit all cells. MirroredCell instead chooses anew at every
    // cell.
    double Quick(const STQMatchInfo& ref, const STQMatchInfo& cand) const {
        double best = 0.0;
        for (int o = 0; o < (Mirrored ? 4 : 1); ++o) {
            int s1 = 0, s23 = 0, sB = 0;
            double g = 0.0;
            for (int column = 0; column < kGrid; column += Step) {
                for (int row = 0; row < kGrid; row += Step) {
                    const ShapeColorInfo& a = Oriented(ref, row, column, o);
                    const ShapeColorInfo& b = At(cand, row, column);
                    const double w = Weights[STQMatchInfo::CellIndex(row, column)];
                    s1 += Diff(a.C1, b.C1);
                    s23 += Diff(a.C2, b.C2) + Diff(a.C3, b.C3);
                    sB += Diff(a.B, b.B);
                    if (w > kMinWeight)
                        g += w * (L * (M * Diff(a.C1, b.C1) + Diff(a.C2, b.C2) + Diff(a.C3, b.C3)) + Diff(a.B, b.B));
                }
            }
            // Without weights the total comes from the integer sums, which carry no rounding; the
            // g gathered cell by cell is dropped. The largest such sum is 400 x 510 = 204000, well
            // within an int.
            if (Weights.Type == 0)
                g = L * (M * s1 + s23) + sB;
            // The first orientation is taken as it is, because best starts at 0 and a minimum with
            // that would hide any positive distance.
            best = o == 0 ? g : std::min(best, g);
        }
        return CTQSelMatcher::Score(Weights.Type == 0 ? double(Taken * Taken) * P : WeightedFull, best);
    }

    // The full distance here is the unweighted one even when the cells are weighted, unlike in
    // Quick, so heavier weights lower the score of differing cells without raising what they are
    // measured against.
    double Fuzzy(const STQMatchInfo& ref, const STQMatchInfo& cand) const {
        double g = 0.0;
        for (int column = 0; column < kGrid; column += Step) {
            for (int row = 0; row < kGrid; row += Step) {
                const double w = Weights.Type == 0 ? 1.0 : Weights[STQMatchInfo::CellIndex(row, column)];
                if (w > kMinWeight)
                    g += Mirrored ? MirroredCell(ref, cand, row, column, w) : Cell(ref, cand, row, column, w);
            }
        }
        return CTQSelMatcher::Score(double(Taken * Taken) * P, g);
    }

    // The weight scales the differences before they meet T, so a heavier cell is held to a tighter
    // tolerance. The same position is tried first and costs its plain distance.
    double Cell(const STQMatchInfo& ref, const STQMatchInfo& cand, int row, int column, double w) const {
        const ShapeColorInfo& a = At(ref, row, column);
        const auto passes = [&](const ShapeColorInfo& b) {
            return M * w * Diff(a.C1, b.C1) <= T && w * Diff(a.C2, b.C2) <= T && w * Diff(a.C3, b.C3) <= T;
        };
        const auto distance = [&](const ShapeColorInfo& b) {
            return Diff(a.B, b.B) + w * L * (Diff(a.C3, b.C3) + Diff(a.C2, b.C2) + M * Diff(a.C1, b.C1));
        };
        if (passes(At(cand, row, column)))
            return distance(At(cand, row, column));
        // The first neighbour that passes wins, not the nearest or the closest in colour, so the
        // scan order decides the score. Its distance is multiplied by the steps away plus 1: 2 for
        // a direct neighbour, 5 for a corner two rows and two columns off. With half sampling the
        // offsets are -2, 0 and 2, which stay on the sampled cells.
        for (int r = row - 2; r <= row + 2; r += Step)
            for (int c = column - 2; c <= column + 2; c += Step)
                if (r >= 0 && r < kGrid && c >= 0 && c < kGrid && passes(At(cand, r, c)))
                    return (std::abs(row - r) + std::abs(column - c) + 1) * distance(At(cand, r, c));
        return P;
    }

    // Differs from Cell in several ways that change the score: M scales all three colour
    // differences, the B difference is weighted, and the way to a neighbour is added to the
    // distance instead of multiplying it.
    double MirroredCell(const STQMatchInfo& ref, const STQMatchInfo& cand, int row, int column, double w) const {
        struct SE {
            double E1, E2, E3, EB;
        };
        const auto minima = [&](const ShapeColorInfo& b) {
            SE e{1e300, 1e300, 1e300, 1e300};
            // Each minimum is taken by itself, so the four values of one cell may come from
            // different orientations.
            for (int o = 0; o < 4; ++o) {
                const ShapeColorInfo& a = Oriented(ref, row, column, o);
                e.E1 = std::min(e.E1, M * w * Diff(a.C1, b.C1));
                e.E2 = std::min(e.E2, M * w * Diff(a.C2, b.C2));
                e.E3 = std::min(e.E3, M * w * Diff(a.C3, b.C3));
                e.EB = std::min(e.EB, w * Diff(a.B, b.B));
            }
            return e;
        };
        const auto passes = [&](const SE& e) { return e.E1 <= T && e.E2 <= T && e.E3 <= T; };
        const SE same = minima(At(cand, row, column));
        if (passes(same))
            return L * (same.E1 + same.E2 + same.E3) + same.EB;
        // Steps by 1 even with half sampling, so cells that the outer loops skip can still be
        // found as neighbours.
        for (int r = row - 2; r <= row + 2; ++r)
            for (int c = column - 2; c <= column + 2; ++c)
                if (r >= 0 && r < kGrid && c >= 0 && c < kGrid) {
                    const SE e = minima(At(cand, r, c));
                    if (passes(e))
                        return L * (e.E1 + e.E2 + e.E3) + e.EB + (std::abs(row - r) + std::abs(column - c) + 1);
                }
        return P;
    }
};

// Signatures from close copies to unrelated images, so that every branch of the
// neighbourhood search is taken.
std::vector<STQMatchInfo> Signatures(uint32_t seed, int count) {
    // The fixed seed gives the same signatures on every run, so a failing pair can be reproduced.
    std::mt19937 random(seed);
    std::vector<STQMatchInfo> infos;
    STQMatchInfo base{};
    for (int n = 0; n < count; ++n) {
        // Gives spreads of 256, 16, 32 and 64 in turn. A spread of 16 moves a byte by -8 to 7,
        // which makes a near copy of the base.
        const int spread = n % 4 == 0 ? 256 : 8 << (n % 4);
        STQMatchInfo info{};
        for (int i = 0; i < STQMatchInfo::CellCount; ++i) {
            const auto near = [&](unsigned char v) {
                return (unsigned char)(std::clamp(int(v) + int(random() % spread) - spread / 2, 0, 255));
            };
            const ShapeColorInfo& b = base.Cells[i];
            info.Cells[i] = {near(b.C1), near(b.C2), near(b.C3), (unsigned char)(std::min(100, int(near(b.B))))};
        }
        // Every fourth signature becomes the base of the three after it, so the set falls into
        // families of one base and three copies.
        if (n % 4 == 0)
            base = info;
        infos.push_back(info);
    }
    return infos;
}

// Bit for bit: the same value, not merely a close one.
uint64_t Bits(double value) {
    // Comparing doubles with == would take 0.0 and -0.0 as equal and a NaN as unequal to itself;
    // the copied bits avoid both.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST(CTQSelMatcherSameScores, QuickAndFuzzyEqualTheStraightSteps) {
    const std::vector<STQMatchInfo> infos = Signatures(24, 24);
    struct SSetting {
        int intensity, color, mirrored, half, weights;
    };
    // The rows at the end reach the edges: {0, -10} gives L = -0.5 and P = -0.5 x 510 + 255 = 0,
    // {30, 0} leaves only the B difference in the distance, and {-5, 25} makes M negative.
    const SSetting settings[] = {{30, 25, 0, 0, 0}, {30, 25, 0, 0, 1}, {30, 25, 0, 0, 2}, {30, 25, 0, 1, 0},
                                 {30, 25, 1, 0, 0}, {30, 25, 1, 1, 1}, {0, 25, 0, 0, 0},  {30, 0, 0, 0, 0},
                                 {0, -10, 0, 0, 0}, {100, 100, 0, 0, 0}, {-5, 25, 0, 0, 1}, {1, 1, 0, 0, 3}};
    STQSelWeights::Mask mask{};
    // Weights 0, 1 and 2 in turn, so under weighting 3 every third cell is one that both matches
    // must skip.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = (unsigned char)(i % 3);
    for (const SSetting& s : settings) {
        SSelMatch match;
        match.Reset();
        match.IntensityWeight = s.intensity;
        match.ColorWeight = s.color;
        match.FindMirrored = s.mirrored;
        match.HalfSampling = s.half;
        STQSelWeights weights;
        weights.Fill(s.weights, &mask);
        CTQSelMatcher matcher;
        matcher.Setup(match, weights);
        const SStraight straight(match, weights);
        // Every signature meets every other and itself in both roles, 576 pairs a setting, since
        // the neighbourhood search is not symmetric.
        for (const STQMatchInfo& reference : infos) {
            for (const STQMatchInfo& candidate : infos) {
                ASSERT_EQ(Bits(matcher.Quick(reference, candidate)), Bits(straight.Quick(reference, candidate)))
                    << s.intensity << " " << s.color << " " << s.mirrored << " " << s.half << " " << s.weights;
                ASSERT_EQ(Bits(matcher.Fuzzy(reference, candidate)), Bits(straight.Fuzzy(reference, candidate)))
                    << s.intensity << " " << s.color << " " << s.mirrored << " " << s.half << " " << s.weights;
            }
        }
    }
}
