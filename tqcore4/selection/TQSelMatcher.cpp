/*
 * Scores how alike two grids of colour cells are, from 0 to 100. Setup turns the match settings
 * into factors, a tolerance and the largest distance of a cell, and must run before Quick or
 * Fuzzy. Quick compares cells place by place, Fuzzy also searches the neighbourhood of a cell,
 * Duplicates samples a coarse subset and Color compares a grid with chosen colours. Fuzzy has two
 * paths, a cell-by-cell search and a faster one over whole planes, which have to give the same
 * result. Quick and Fuzzy sum distances and leave the conversion to Score.
 */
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
    // Bit 1 of o flips the rows and bit 0 mirrors the columns, so o = 3 does both, which is the
    // turn by 180 degrees.
    const int r = (o & 2) ? kGrid - 1 - row : row;
    const int c = (o & 1) ? kGrid - 1 - column : column;
    return At(info, r, c);
}

// Gives the same value as Diff but stays within a byte: 10 and 250 give 240 with no wrap-around.
// That lets the loops over planes work on bytes.
inline unsigned char Diff8(unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::max(a, b) - std::min(a, b));
}

// The distance of the fuzzy match between a reference cell and a passing candidate cell.
inline double FuzzyDistance(const ShapeColorInfo& a, const ShapeColorInfo& b, double w, double color,
                            double intensity) {
    return Diff(a.B, b.B) + w * color * (Diff(a.C3, b.C3) + Diff(a.C2, b.C2) + intensity * Diff(a.C1, b.C1));
}

struct SChannelSums {
    int S1 = 0;
    int S23 = 0;
    int SB = 0;
};

static_assert(sizeof(ShapeColorInfo) == 4 && sizeof(STQMatchInfo) == 4 * STQMatchInfo::CellCount);

// Every cell against the cell at its own place: the byte differences summed in sixteen
// lanes of four cells each, a form the compiler turns into vector code.
SChannelSums PlainSums(const STQMatchInfo& a, const STQMatchInfo& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a.Cells);
    const auto* y = reinterpret_cast<const unsigned char*>(&b.Cells);
    std::array<int, 16> lanes{};
    // The stride of 16 needs the size of Cells to be a multiple of 16, that is, a cell count
    // divisible by four. Lanes 0, 4, 8 and 12 then hold C1, the next ones C2, C3 and B, so the
    // order of the members in ShapeColorInfo matters.
    for (size_t i = 0; i < sizeof a.Cells; i += 16)
        for (size_t k = 0; k < 16; ++k)
            lanes[k] += Diff8(x[i + k], y[i + k]);
    SChannelSums s;
    for (size_t k = 0; k < 16; k += 4) {
        s.S1 += lanes[k];
        s.S23 += lanes[k + 1] + lanes[k + 2];
        s.SB += lanes[k + 3];
    }
    return s;
}

SChannelSums OrientedSums(const STQMatchInfo& reference, const STQMatchInfo& candidate, int o, int step) {
    SChannelSums s;
    for (int column = 0; column < kGrid; column += step) {
        for (int row = 0; row < kGrid; row += step) {
            // Only the reference is turned; the candidate is read in place. A step of 2 takes
            // every second row and column.
            const ShapeColorInfo& a = Oriented(reference, row, column, o);
            const ShapeColorInfo& b = At(candidate, row, column);
            s.S1 += Diff(a.C1, b.C1);
            s.S23 += Diff(a.C2, b.C2) + Diff(a.C3, b.C3);
            s.SB += Diff(a.B, b.B);
        }
    }
    return s;
}

// The fuzzy match's search on the padded grid: the cell's own place first, then its
// neighbourhood rows before columns, each step with its offset and distance factor.
struct SSearchStep {
    int Row = 0;
    int Column = 0;
    int Factor = 1;
    int Offset = 0;
};
// Two extra cells on each side, so that a search two cells away from any cell of the grid still
// lands inside the padded plane.
constexpr int kWide = STQMatchInfo::GridSize + 4;
constexpr int kSearchSteps = 26;
// Step 0 is the cell itself and steps 1 to 25 are the 5 x 5 neighbourhood, which contains the cell
// once more. Row -2, column 1 gets factor 2 + 1 + 1 = 4 and offset -2 + kWide. The order must stay
// that of the loops in FuzzyCell, because the first step that passes wins, not the nearest.
constexpr std::array<SSearchStep, kSearchSteps> kSearch = [] {
    std::array<SSearchStep, kSearchSteps> steps{};
    int k = 1;
    for (int r = -2; r <= 2; ++r)
        for (int c = -2; c <= 2; ++c)
            steps[size_t(k++)] = {r, c, (r < 0 ? -r : r) + (c < 0 ? -c : c) + 1, r + kWide * c};
    return steps;
}();

inline int Padded(int row, int column) {
    return row + 2 + kWide * (column + 2);
}

} // namespace

double CTQSelMatcher::Score(double full, double distance) {
    // Written as a negated comparison so that a NaN is caught along with 0 and negative values.
    // Otherwise a full value of 400 and a distance of 100 give 75, and a distance beyond the full
    // value gives 0.
    if (!(full > 0.0) || !std::isfinite(full) || !std::isfinite(distance))
        return 0.0;
    return std::max(0.0, full - distance) / full * 100.0;
}

void CTQSelMatcher::Setup(const SSelMatch& match, const STQSelWeights& weights) {
    m_weights = weights;
    m_intensity = match.IntensityWeight * 0.2;
    m_color = match.ColorWeight * 0.05;
    // The distance of a cell whose four channels all differ by 255 at weight 1. With an intensity
    // weight of 5 and a colour weight of 20 both factors are 1, so it is 255 + 510 + 255 = 1020
    // and the tolerance is 68.
    m_largest = m_color * (m_intensity * 255.0 + 510.0) + 255.0;
    m_tolerance = m_largest / 15.0;
    m_step = match.HalfSampling ? 2 : 1;
    m_taken = kGrid / m_step;
    m_mirrored = match.FindMirrored != 0;
    m_weightedFull = 0.0;
    for (int column = 0; column < kGrid; column += m_step)
        for (int row = 0; row < kGrid; row += m_step)
            m_weightedFull += m_largest * m_weights[STQMatchInfo::CellIndex(row, column)];
    // Has to come last: it reads the weights, the factors, the tolerance, the step and the mirror
    // flag set above.
    SetupFuzzyLimits();
}

// A channel's test passes the distances 0 up to a limit where it holds for a prefix of
// 0 ... 255, as a product with a fixed factor of 0 or more does; any other outcome leaves
// the fuzzy match to the cell-by-cell search.
void CTQSelMatcher::SetupFuzzyLimits() {
    static_assert(SFuzzyLimits::Wide == kWide);
    // Closing every cell is enough to drop an earlier setup: old limits may remain in C1, C2 and
    // C3, but a cell that is not reopened below never takes a step.
    m_fuzzy.Start.fill(SFuzzyLimits::Closed);
    m_fuzzy.Exact = m_step == 1 && !m_mirrored;
    // The largest passing distance; -1 for none, -2 where the passing ones are no prefix.
    const auto limit = [this](double factor) {
        int last = -1;
        for (int d = 0; d < 256; ++d) {
            if (!(factor * d <= m_tolerance))
                continue;
            if (last != d - 1)
                return -2;
            last = d;
        }
        return last;
    };
    // NaN equals nothing, so the first weighted cell always computes its limits. After that, runs
    // of equal weights reuse them and save two passes over 256 distances per cell.
    double lastWeight = std::nan("");
    int limit1 = -1;
    int limit23 = -1;
    for (int column = 0; column < kGrid && m_fuzzy.Exact; ++column) {
        for (int row = 0; row < kGrid; ++row) {
            const double w = m_weights.Type == 0 ? 1.0 : m_weights[STQMatchInfo::CellIndex(row, column)];
            if (w <= kMinWeight)
                continue;
            if (!(w == lastWeight)) {
                limit1 = limit(m_intensity * w);
                limit23 = limit(w);
                lastWeight = w;
            }
            if (limit1 == -2 || limit23 == -2) {
                m_fuzzy.Exact = false;
                break;
            }
            // No distance passes in one of the channels, so the cell stays closed and later costs
            // the largest distance, as a search without a find does.
            if (limit1 < 0 || limit23 < 0)
                continue;
            const size_t p = size_t(Padded(row, column));
            m_fuzzy.C1[p] = static_cast<unsigned char>(limit1);
            m_fuzzy.C2[p] = static_cast<unsigned char>(limit23);
            m_fuzzy.C3[p] = static_cast<unsigned char>(limit23);
            m_fuzzy.Start[p] = SFuzzyLimits::Open;
        }
    }
}

// Samples every fourth row and column and leaves out B. The best orientation is chosen per cell,
// so one score may mix orientations, unlike Quick, which takes the best orientation of the whole
// grid.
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
            // A sampled cell counts only up to a fifth of the largest distance 765: a distance of
            // 153 adds 612, one of 154 adds nothing. The divisor 19125 is 25 * 765, so 25
            // identical cells give 100.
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
        // The byte-lane sums cover every cell in its own place only, so mirrored orientations and
        // half sampling take the general loop.
        const SChannelSums s = o == 0 && m_step == 1 ? PlainSums(reference, candidate)
                                                     : OrientedSums(reference, candidate, o, m_step);
        const double g = m_color * (m_intensity * s.S1 + s.S23) + s.SB;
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
                // Cells of almost no weight are left out of the distance; m_weightedFull still
                // contains their tiny share.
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
    // Exact holds only for full sampling without mirroring and with limits that are true prefixes;
    // every other setup takes the search below.
    if (m_fuzzy.Exact)
        return FuzzyByLimits(reference, candidate);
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

// Returns the distance of the cell at the same place if it passes, else that of the first passing
// neighbour times its steps away plus one, else the largest distance. A find at the corner of the
// neighbourhood with distance 10 costs 5 * 10 = 50, even if a closer cell would pass too.
double CTQSelMatcher::FuzzyCell(const STQMatchInfo& reference, const STQMatchInfo& candidate, int row,
                                int column, double w) const {
    const ShapeColorInfo& a = At(reference, row, column);
    const auto passes = [&](const ShapeColorInfo& b) {
        return m_intensity * w * Diff(a.C1, b.C1) <= m_tolerance && w * Diff(a.C2, b.C2) <= m_tolerance &&
               w * Diff(a.C3, b.C3) <= m_tolerance;
    };
    const auto distance = [&](const ShapeColorInfo& b) { return FuzzyDistance(a, b, w, m_color, m_intensity); };
    const ShapeColorInfo& same = At(candidate, row, column);
    if (passes(same))
        return distance(same);
    // Half sampling also thins the neighbourhood: the offsets tried are then -2, 0 and 2.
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

// The search of every cell at once, step by step: a step's tests over the whole padded
// grid are byte operations the compiler turns into vector code; a cell keeps the first
// step that passes. The distances are then summed in the cell-by-cell order.
double CTQSelMatcher::FuzzyByLimits(const STQMatchInfo& reference, const STQMatchInfo& candidate) const {
    using L = SFuzzyLimits;
    // The farthest offset, two rows and two columns, is 2 + 2 * kWide. With this margin at both
    // ends the shifted pointers below stay within the planes for every step.
    constexpr int margin = 2 * kWide + 2;
    struct SPlanes {
        std::array<unsigned char, L::Plane + 2 * margin> C1{}, C2{}, C3{}, Inside{};
    } b;
    std::array<unsigned char, L::Plane> a1{}, a2{}, a3{};
    for (int column = 0; column < kGrid; ++column) {
        for (int row = 0; row < kGrid; ++row) {
            const size_t p = size_t(Padded(row, column));
            const ShapeColorInfo& x = At(reference, row, column);
            const ShapeColorInfo& y = At(candidate, row, column);
            a1[p] = x.C1;
            a2[p] = x.C2;
            a3[p] = x.C3;
            b.C1[margin + p] = y.C1;
            b.C2[margin + p] = y.C2;
            b.C3[margin + p] = y.C3;
            // Marks the real cells. The padding holds zeros, which could pass the channel tests
            // against a dark reference cell, so the values alone cannot tell it apart.
            b.Inside[margin + p] = 1;
        }
    }
    std::array<unsigned char, L::Plane> first = m_fuzzy.Start;
    for (int k = 0; k < kSearchSteps; ++k) {
        const size_t at = size_t(margin + kSearch[size_t(k)].Offset);
        const unsigned char* b1 = b.C1.data() + at;
        const unsigned char* b2 = b.C2.data() + at;
        const unsigned char* b3 = b.C3.data() + at;
        const unsigned char* inside = b.Inside.data() + at;
        unsigned char open = 0;
        for (size_t i = 0; i < size_t(L::Plane); ++i) {
            // The tests are joined with & and not &&, so that all of them are evaluated and the
            // loop has no branches.
            const bool pass = (Diff8(a1[i], b1[i]) <= m_fuzzy.C1[i]) & (Diff8(a2[i], b2[i]) <= m_fuzzy.C2[i]) &
                              (Diff8(a3[i], b3[i]) <= m_fuzzy.C3[i]) & (inside[i] != 0);
            const unsigned char f = first[i];
            first[i] = (f == L::Open) & pass ? static_cast<unsigned char>(k) : f;
            // Stays 0 once no cell is waiting for a find, which ends the search before all 26
            // steps are done.
            open |= static_cast<unsigned char>(first[i] == L::Open);
        }
        if (!open)
            break;
    }
    double g = 0.0;
    // Columns outside and rows inside, as in Fuzzy: a sum of doubles depends on its order.
    for (int column = 0; column < kGrid; ++column) {
        for (int row = 0; row < kGrid; ++row) {
            const double w = m_weights.Type == 0 ? 1.0 : m_weights[STQMatchInfo::CellIndex(row, column)];
            if (w <= kMinWeight)
                continue;
            const unsigned char k = first[size_t(Padded(row, column))];
            // Cells still open or closed have found nothing. This relies on both marker values
            // being at least kSearchSteps.
            if (k >= kSearchSteps) {
                g += m_largest;
                continue;
            }
            const SSearchStep& step = kSearch[k];
            const double d = FuzzyDistance(At(reference, row, column),
                                           At(candidate, row + step.Row, column + step.Column), w, m_color,
                                           m_intensity);
            g += k == 0 ? d : step.Factor * d;
        }
    }
    return Score(double(m_taken * m_taken) * m_largest, g);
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
    // Each channel takes its own minimum, so the four values of one result may come from different
    // orientations. The start value 1e300 is replaced by the first orientation.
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
    // The minima already carry the weight and the intensity factor, so only m_color is applied
    // here.
    const auto distance = [&](const SOrientations& e) { return m_color * (e.E1 + e.E2 + e.E3) + e.EB; };
    const SOrientations same = minima(At(candidate, row, column));
    if (passes(same))
        return distance(same);
    for (int r = row - 2; r <= row + 2; ++r) {
        for (int c = column - 2; c <= column + 2; ++c) {
            if (r < 0 || r >= kGrid || c < 0 || c >= kGrid)
                continue;
            const SOrientations e = minima(At(candidate, r, c));
            // Here the way to the neighbour is added to the distance, where FuzzyCell multiplies
            // by it: a find two rows and two columns away adds 5.
            if (passes(e))
                return distance(e) + (std::abs(row - r) + std::abs(column - c) + 1);
        }
    }
    return m_largest;
}

double CTQSelMatcher::Color(const SSelColor& color, const STQMatchInfo& candidate) {
    // Turns a percentage into a channel difference, rounded up and held at 255: 10 gives 25.5 and
    // so 26, with a limit of 78 for the three channels together. The limit cannot exceed 765, so
    // no cell below adds a negative share.
    const int t = std::min(255, int(std::ceil(color.Tolerance * 2.55)));
    const double limit = 3.0 * t;
    // The grid's colours in the signature's opponent form; byte 3 marks a cell in use.
    std::array<ShapeColorInfo, STQMatchInfo::CellCount> grid{};
    for (int i = 0; i < STQMatchInfo::CellCount; ++i) {
        const unsigned char* cell = &color.Grid[size_t(4 * i)];
        CShape::RGB2C(cell[0], cell[1], cell[2], grid[size_t(i)]);
        // Set after the conversion, so that the mark replaces whatever B held.
        grid[size_t(i)].B = cell[3];
    }
    double sum = 0.0;
    int used = 0;
    // Compares place by place. A cell in use beyond the limit adds nothing but still counts in the
    // average: of two cells, one identical and one too far off, the score is 50.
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
    // Here only row 0 of the grid is read, as a list of colours to be found anywhere in the
    // candidate. A candidate cell serves one colour only, and colours further left choose first.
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
                // An exact find adds 765 / 3060 = 0.25, so the twenty cells a colour may take add
                // up to 5, the divisor below. One colour found exactly in ten cells gives 2.5 / 5,
                // a score of 50.
                sum += (765.0 - d) / 3060.0;
                ++found;
            }
        }
    }
    return used ? sum / (5.0 * used) * 100.0 : 0.0;
}
