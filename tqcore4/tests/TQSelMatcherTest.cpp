/*
 * Checks the signature scores, the cell weights, the histogram, the settings and the shape
 * distances against values worked out by hand. Small helpers build flat signatures and set up
 * matchers, so that an expected value follows from a few constants. A matcher gets its match
 * settings and filled weights through Setup before it scores anything. The matcher's scores are
 * percentages with 100 for equal signatures, while CShape returns distances with 0 for equal ones,
 * so the expectations run in opposite directions.
 */
#include "Hist.h"
#include "Shape.h"
#include "TQSelMatcher.h"
#include "TQSelWeights.h"
#include "TavoraSettings.h"

#include <gtest/gtest.h>

namespace {

// With all cells alike, the distance of one cell stands for all 400, and no neighbour can fit
// better than the cell itself.
STQMatchInfo Uniform(unsigned char c1, unsigned char c2, unsigned char c3, unsigned char b) {
    STQMatchInfo info;
    for (ShapeColorInfo& cell : info.Cells)
        cell = {c1, c2, c3, b};
    return info;
}

SSelMatch MatchAt(int intensity, int color) {
    // Only the two weights are set; tests that need mirrors or half sampling set those fields on
    // the result before building the matcher.
    SSelMatch match;
    match.IntensityWeight = intensity;
    match.ColorWeight = color;
    return match;
}

// Fits weightings 0 to 2, which need no mask. Weighting 3 takes its weights from a mask, so tests
// of it fill the weights themselves.
CTQSelMatcher Matcher(const SSelMatch& match, int weighting) {
    STQSelWeights weights;
    weights.Fill(weighting, nullptr);
    CTQSelMatcher matcher;
    matcher.Setup(match, weights);
    return matcher;
}

} // namespace

TEST(CTQSelWeights, CentreWeightsAndCellIndex) {
    STQSelWeights w;
    w.Fill(1, nullptr);
    // The middle rows and the middle columns each bring a factor of 1.2, so a centre cell has 1.2
    // x 1.2 = 1.44 and a cell in the middle of an edge 1.2. Weighting 2 gives 1.5 x 1.5 = 2.25 in
    // the same way.
    EXPECT_DOUBLE_EQ(w[STQMatchInfo::CellIndex(9, 9)], 1.44);
    EXPECT_DOUBLE_EQ(w[STQMatchInfo::CellIndex(9, 0)], 1.2);
    // Pins the cell order: the index is row + 20 x column, so the cells of one column lie
    // together.
    EXPECT_DOUBLE_EQ(w[9 + 20 * 0], 1.2);
    EXPECT_DOUBLE_EQ(w[STQMatchInfo::CellIndex(0, 0)], 1.0);
    w.Fill(2, nullptr);
    EXPECT_DOUBLE_EQ(w[STQMatchInfo::CellIndex(9, 9)], 2.25);
    // The mask is stored row by row: byte 5 x 20 + 3 is row 5, column 3.
    STQSelWeights::Mask mask{};
    mask[5 * 20 + 3] = 7;
    w.Fill(3, &mask);
    EXPECT_EQ(w[STQMatchInfo::CellIndex(5, 3)], 7.0);
    // The mask runs by rows and the weights by columns, so byte 103 must land at index 5 + 20 x 3
    // = 65. A plain copy would leave the 7 at index 103, which is row 3, column 5.
    EXPECT_EQ(w[5 * 20 + 3], 0.0);
    EXPECT_EQ(w[0], 0.0);
}

TEST(CTQSelMatcher, ConstantsAtTheDefaults) {
    const CTQSelMatcher m = Matcher(MatchAt(30, 25), 0);
    // 30 x 0.2 = 6 and 25 x 0.05 = 1.25, so the largest distance of a cell is 1.25 x (6 x 255 +
    // 510) + 255 = 2805, and the tolerance is a fifteenth of it, 187.
    EXPECT_DOUBLE_EQ(m.LargestDistance(), 2805.0);
    EXPECT_DOUBLE_EQ(m.Tolerance(), 187.0);
    const STQMatchInfo ref = Uniform(100, 100, 100, 50);
    const STQMatchInfo cand = Uniform(100, 100, 100, 60);
    // Only the share differs, by 10 in every cell, and it counts unscaled. The number of cells
    // cancels out, and the equal colours pass at their own position, so both matches agree.
    const double expected = (1.0 - 10.0 / 2805.0) * 100.0;
    EXPECT_NEAR(m.Quick(ref, cand), expected, 1e-9);
    EXPECT_NEAR(m.Fuzzy(ref, cand), expected, 1e-9);
}

TEST(CTQSelMatcher, IdenticalSignaturesScore100InEveryMode) {
    STQMatchInfo ref;
    // The products wrap around in a byte, which gives varied cells; the share stays within 0 to
    // 100. Varied cells make the flipped orientations differ, so with mirrors on the unturned one
    // has to win.
    for (int i = 0; i < STQMatchInfo::CellCount; ++i)
        ref.Cells[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(i % 101)};
    for (int weighting : {0, 1, 2}) {
        for (int mirrored : {0, 1}) {
            for (int half : {0, 1}) {
                SSelMatch match = MatchAt(30, 25);
                match.FindMirrored = mirrored;
                match.HalfSampling = half;
                const CTQSelMatcher m = Matcher(match, weighting);
                EXPECT_DOUBLE_EQ(m.Quick(ref, ref), 100.0);
                EXPECT_DOUBLE_EQ(m.Fuzzy(ref, ref), 100.0);
                EXPECT_DOUBLE_EQ(m.Duplicates(ref, ref), 100.0);
            }
        }
    }
}

TEST(CTQSelMatcher, DuplicatesCountCellsUpTo153) {
    const CTQSelMatcher m = Matcher(MatchAt(30, 25), 0);
    const STQMatchInfo ref = Uniform(100, 100, 100, 0);
    // Three differences of 51 make 153, which still counts: (765 - 153) / 765 = 80 %. One more
    // drops the cell altogether, and as all cells are alike the score falls straight to 0.
    EXPECT_DOUBLE_EQ(m.Duplicates(ref, Uniform(151, 151, 151, 0)), 80.0);
    EXPECT_DOUBLE_EQ(m.Duplicates(ref, Uniform(151, 151, 152, 0)), 0.0);
}

TEST(CTQSelMatcher, MirroredReferenceScores100OnlyWhenAsked) {
    STQMatchInfo ref;
    STQMatchInfo mirrored;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            ref.Cells[STQMatchInfo::CellIndex(r, c)] = {uint8_t(c * 12), uint8_t(r), 50, uint8_t(c * 5)};
            // Column c goes to column 19 - c, and as C1 grows with the column, the flipped copy
            // differs clearly from the reference.
            mirrored.Cells[STQMatchInfo::CellIndex(r, 19 - c)] = ref.Cells[STQMatchInfo::CellIndex(r, c)];
        }
    SSelMatch match = MatchAt(30, 25);
    EXPECT_LT(Matcher(match, 0).Quick(ref, mirrored), 100.0);
    EXPECT_LT(Matcher(match, 0).Duplicates(ref, mirrored), 100.0);
    match.FindMirrored = 1;
    EXPECT_DOUBLE_EQ(Matcher(match, 0).Quick(ref, mirrored), 100.0);
    EXPECT_DOUBLE_EQ(Matcher(match, 0).Duplicates(ref, mirrored), 100.0);
}

// Scores worked out by hand over two 20 x 20 signatures: only the 25 cells at rows and columns
// 0, 4, 8, 12 and 16 count, a cell within 153 adds 765 - d, and the sum is taken over 19125.
TEST(CTQSelMatcher, DuplicateScoresMatchHandComputedCases) {
    STQMatchInfo ref;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            ref.Cells[STQMatchInfo::CellIndex(r, c)] = {uint8_t(c * 12), uint8_t(r), 50, uint8_t(c * 5)};
    // Edits a copy cell by cell and leaves ref as it is, so each case below starts from the same
    // signature.
    const auto changed = [&ref](auto&& edit) {
        STQMatchInfo out = ref;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                edit(r, c, out.Cells[STQMatchInfo::CellIndex(r, c)]);
        return out;
    };
    // C3 is 50 everywhere, so raising it by up to 205 stays within a byte.
    const STQMatchInfo sampledCellOff200 = changed([](int r, int c, ShapeColorInfo& cell) {
        if (r == 8 && c == 12)
            cell.C3 += 200;
    });
    const STQMatchInfo unsampledCellOff = changed([](int r, int c, ShapeColorInfo& cell) {
        if (r == 9 && c == 13)
            cell.C3 += 205;
    });
    const STQMatchInfo everySampledCellOff154 = changed([](int r, int c, ShapeColorInfo& cell) {
        if (r % 4 == 0 && c % 4 == 0)
            cell.C3 += 154;
    });
    const STQMatchInfo everySampledCellOff153 = changed([](int r, int c, ShapeColorInfo& cell) {
        if (r % 4 == 0 && c % 4 == 0)
            cell.C3 += 153;
    });
    // Reads from ref, not from the copy being edited: there the left half would already be
    // replaced when the right half is reached, and the result would be symmetric instead of
    // mirrored.
    const STQMatchInfo mirrored = changed([&ref](int r, int c, ShapeColorInfo& cell) {
        cell = ref.Cells[STQMatchInfo::CellIndex(r, 19 - c)];
    });
    // Columns 0, 4, 8, 12, 16 of the mirrored copy hold C1 of columns 19, 15, 11, 7, 3:
    // d = 228, 132, 36, 60, 156 in every sampled row, so three cells a row count.
    const double mirroredPlain = 5.0 * ((765 - 132) + (765 - 36) + (765 - 60)) / 19125.0 * 100.0;
    // Per cell the best of the four orientations: the upper half turned by 180 degrees and the
    // lower half as is still scores 100.
    const STQMatchInfo halfTurned = changed([&ref](int r, int c, ShapeColorInfo& cell) {
        if (r < 10)
            cell = ref.Cells[STQMatchInfo::CellIndex(19 - r, 19 - c)];
    });
    struct Case {
        const char* name;
        // Holds a reference, so the signatures above must live as long as the table.
        const STQMatchInfo& candidate;
        int findMirrored;
        double score;
    };
    const Case cases[] = {
        {"identical", ref, 0, 100.0},
        {"one sampled cell off by 200", sampledCellOff200, 0, 96.0},
        {"one cell off outside the sampled ones", unsampledCellOff, 0, 100.0},
        {"every sampled cell off by 154", everySampledCellOff154, 0, 0.0},
        {"every sampled cell off by 153", everySampledCellOff153, 0, 612.0 / 765.0 * 100.0},
        {"mirrored copy", mirrored, 0, mirroredPlain},
        {"mirrored copy, mirrors found", mirrored, 1, 100.0},
        {"identical, mirrors found", ref, 1, 100.0},
        {"upper half turned, mirrors found", halfTurned, 1, 100.0},
    };
    for (const Case& test : cases) {
        SSelMatch match = MatchAt(30, 25);
        match.FindMirrored = test.findMirrored;
        EXPECT_NEAR(Matcher(match, 0).Duplicates(ref, test.candidate), test.score, 1e-9) << test.name;
    }
    // Checks the hand-made formula itself against a plain number, so that a slip in it does not
    // pass unseen.
    EXPECT_NEAR(mirroredPlain, 54.039215686, 1e-8);
}

// Every sampled row counts, also those after row 12, so a difference there lowers the score.
TEST(CTQSelMatcher, WeightedHalfSampledQuickMatchCountsEveryRow) {
    SSelMatch match = MatchAt(30, 25);
    match.HalfSampling = 1;
    const CTQSelMatcher m = Matcher(match, 1);
    const STQMatchInfo ref = Uniform(0, 0, 0, 0);
    STQMatchInfo cand = ref;
    STQSelWeights w;
    w.Fill(1, nullptr);
    double f = 0.0;
    for (int c = 0; c < 20; c += 2)
        for (int r = 0; r < 20; r += 2) {
            // The full distance is the weighted sum over the 100 sampled cells; leaving out rows
            // here or in the matcher would shift the score.
            f += 2805.0 * w[STQMatchInfo::CellIndex(r, c)];
            if (r >= 14)
                cand.Cells[STQMatchInfo::CellIndex(r, c)] = {255, 255, 255, 100};
        }
    // Cells at rows 14-18 differ fully in colour and by 100 in share.
    double g = 0.0;
    // Three rows by ten columns, each cell with 1.25 x 2040 + 100 = 2650 before its weight. That
    // is below 2805 because the share differs by 100, not 255.
    for (int c = 0; c < 20; c += 2)
        for (int r = 14; r < 20; r += 2)
            g += w[STQMatchInfo::CellIndex(r, c)] * (1.25 * (6 * 255 + 510) + 100);
    EXPECT_NEAR(m.Quick(ref, cand), std::max(0.0, f - g) / f * 100.0, 1e-9);
    EXPECT_LT(m.Quick(ref, cand), 100.0);
}

TEST(CTQSelMatcher, NonPositiveFullDistanceScoresZero) {
    const STQMatchInfo ref = Uniform(10, 10, 10, 10);
    for (int weighting : {0, 1}) {
        // The factor for the colours becomes -0.5, so a cell's full distance is -0.5 x 510 + 255 =
        // 0. There is nothing to divide by, and even equal signatures score 0.
        const CTQSelMatcher m = Matcher(MatchAt(0, -10), weighting);
        EXPECT_EQ(m.Quick(ref, ref), 0.0);
        EXPECT_EQ(m.Fuzzy(ref, ref), 0.0);
    }
    STQSelWeights zero;
    STQSelWeights::Mask mask{};
    // An all-zero mask makes the weighted full distance 0 although the match settings are
    // ordinary. Only the quick match is asked, since the fuzzy one measures against the unweighted
    // full distance.
    zero.Fill(3, &mask);
    CTQSelMatcher m;
    m.Setup(MatchAt(30, 25), zero);
    EXPECT_EQ(m.Quick(ref, ref), 0.0);
}

TEST(CTQSelMatcher, ColorLayoutAndList) {
    SSelColor color;
    color.Reset();
    color.Tolerance = 50;
    const STQMatchInfo cand = Uniform(0, 0, 0, 0);
    STQMatchInfo red;
    ShapeColorInfo redCell;
    CShape::RGB2C(200, 10, 10, redCell);
    for (ShapeColorInfo& cell : red.Cells)
        cell = redCell;
    // Layout: a grid equal to the candidate.
    color.Mode = 0;
    for (int i = 0; i < 400; ++i) {
        color.Grid[size_t(4 * i)] = 200;
        color.Grid[size_t(4 * i + 1)] = 10;
        color.Grid[size_t(4 * i + 2)] = 10;
        // The fourth byte of each cell switches it on; here every third cell takes part in the
        // layout.
        color.Grid[size_t(4 * i + 3)] = i % 3 == 0;
    }
    EXPECT_DOUBLE_EQ(CTQSelMatcher::Color(color, red), 100.0);
    // List: one colour at cell 20 (row 0, column 1) found in 20 or more cells.
    color.Mode = 1;
    // Only the switches change; the colour bytes of the layout above stay in place, so cell 20 is
    // still red.
    for (int i = 0; i < 400; ++i)
        color.Grid[size_t(4 * i + 3)] = i == 20;
    EXPECT_DOUBLE_EQ(CTQSelMatcher::Color(color, red), 100.0);
    EXPECT_DOUBLE_EQ(CTQSelMatcher::Color(color, cand), 0.0);
    // Cell 1 is not a list cell.
    color.Grid[4 * 20 + 3] = 0;
    color.Grid[4 * 1 + 3] = 1;
    EXPECT_EQ(CTQSelMatcher::Color(color, red), 0.0);
    // Cell 1 is still on and holds the candidate's own colour, so a score of 0 shows that an
    // unknown mode is not taken for a layout.
    color.Mode = 5;
    EXPECT_EQ(CTQSelMatcher::Color(color, red), 0.0);
}

TEST(CHist, BinsOfOneColourAndIntersection) {
    STQMatchInfo grid = Uniform(200, 100, 40, 0);
    EXPECT_EQ(CHist::BinOf(grid.Cells[0]), 47);
    CHist hist;
    hist.Build(grid, 0);
    EXPECT_EQ(hist.Count, 400u);
    // All 400 cells in one bin make 100, and every bin gets 1 on top, so the empty ones hold 1.
    EXPECT_FLOAT_EQ(hist.Bins[47], 101.0f);
    EXPECT_FLOAT_EQ(hist.Bins[0], 1.0f);
    // The intersection with itself adds up all bins: 101 for the filled one and 1 for each of the
    // 255 others.
    EXPECT_EQ(hist.Intersect(hist), 101 + 255);
    hist.Clear();
    EXPECT_EQ(hist.Count, 0u);
    // A cleared bin is 0, not the 1 that Build leaves in an empty one.
    EXPECT_EQ(hist.Bins[47], 0.0f);
}

TEST(CTavoraSettings, DefaultsAndEquality) {
    CTavoraSettings s;
    const auto& d = s.Properties();
    EXPECT_EQ(d.Method, 2);
    EXPECT_EQ(d.DistanceLimit, 3.0);
    EXPECT_EQ(d.SecondLimit, 1000.0);
    EXPECT_TRUE(d.SecondFlag);
    EXPECT_EQ(d.Percentage, 100);
    EXPECT_EQ(d.Name, QStringLiteral("Default"));
    EXPECT_EQ(d.ColorGrid[4][7].Percentage, 1);
    EXPECT_EQ(d.ColorGrid[4][7].R, 0);
    EXPECT_EQ(d.ColorTolerance, 50);
    EXPECT_EQ(d.IntensityWeight, 35);
    EXPECT_EQ(d.ColorWeight, 45);
    EXPECT_EQ(d.CellWeights[19][19], 100);
    CTavoraSettings other(d);
    other.Properties().IntensityWeight = 1;
    other.Properties().ColorWeight = 2;
    // The intensity and colour weights do not take part in the comparison, whereas a single
    // changed cell weight does.
    EXPECT_TRUE(s == other);
    other.Properties().CellWeights[0][3] = 5;
    EXPECT_FALSE(s == other);
}

TEST(CShapeCompare, DistancesAndLimits) {
    CShape shape;
    const STQMatchInfo ref = Uniform(100, 100, 100, 50);
    shape.SetOriginal(ref);
    CTavoraSettings settings;
    // The comma sets the method before Compare reads the settings; the value compared is the
    // distance.
    for (int method : {1, 2, 3})
        EXPECT_EQ((settings.Properties().Method = method, shape.Compare(ref, settings)), 0.0);
    settings.Properties().Method = 4;
    // Method 4 gives 0 even for a clearly different signature, so here 0 does not mean equal.
    EXPECT_EQ(shape.Compare(Uniform(0, 0, 0, 0), settings), 0.0);
    // Duplicates: 25 cells of 3 x 30 = 2250 stay within 3.0; 3 x 31 per cell passes 2295.
    settings.Properties().Method = 1;
    // The limit of 3.0 stands for 3 x 765 = 2295. 2250 stays below it and gives about 2.94, while
    // 25 x 93 = 2325 exceeds it and yields the fixed 10000.
    EXPECT_NEAR(shape.Compare(Uniform(130, 130, 130, 50), settings), 2250.0 / 765.0, 1e-12);
    EXPECT_EQ(shape.Compare(Uniform(131, 131, 131, 50), settings), 10000.0);
    // Quick: m = 0.7, l = 0.9, P = l x (m x 255 + 510) + 255.
    settings.Properties().Method = 2;
    // The default weights 35 and 45 enter as 0.7 and 0.9, which makes P = 874.65. A share off by 1
    // in 400 cells sums to 400, which is divided by 20 x P.
    const double p = 0.9 * (0.7 * 255 + 510) + 255;
    EXPECT_NEAR(shape.Compare(Uniform(100, 100, 100, 51), settings), 400.0 / (20 * p), 1e-12);
}

TEST(CShapeCompare, ColourListAndLayout) {
    CShape shape;
    CShape::ColorGrid grid{};
    grid[0][0] = {200, 10, 10, 0, 0, 0, 1};
    shape.SetColorInfo(grid);
    STQMatchInfo red;
    ShapeColorInfo redCell;
    CShape::RGB2C(200, 10, 10, redCell);
    for (ShapeColorInfo& cell : red.Cells)
        cell = redCell;
    CTavoraSettings settings;
    settings.Properties().Method = 7;
    EXPECT_EQ(shape.CompareColor(red, settings), 0.0);
    EXPECT_EQ(shape.CompareColor(Uniform(0, 0, 0, 0), settings), 100.0);
    shape.SetColorInfo(CShape::ColorGrid{});
    // An empty colour list matches nothing and gives the largest distance, even though the
    // signature is unchanged.
    EXPECT_EQ(shape.CompareColor(red, settings), 100.0);
    settings.Properties().Method = 6;
    shape.SetColorInfo(grid);
    // Each of the 400 cells is worth 0.25. Only the first has a colour set and matches, so the
    // other 399 count as distance: 99.75.
    EXPECT_EQ(shape.CompareColor(red, settings), 399 * 0.25);
    settings.Properties().Method = 9;
    EXPECT_EQ(shape.CompareColor(red, settings), 100.0);
}
