/*
 * Checks the levels adjustment in its stages: counting a picture's lightness into a histogram,
 * turning that histogram and three percentage points into a lookup table, and applying a table to
 * pixels. A grey ramp with known counts feeds the first two stages, so the table entries can be
 * worked out by hand. The last test passes its own table straight to the remap, which keeps its
 * result independent of how tables are made.
 */
#include "GreyRamp.h"
#include "imageeditor/TQImgLevels.h"

#include <gtest/gtest.h>

namespace {

// Grey levels 5..200 across the width, one level a column.
LBitmap Ramp() { return GreyRamp(5, 200, 4); }

LBitmap::Histogram Lightness(const LBitmap& bitmap) {
    LBitmap::Histogram counts{};
    // EXPECT rather than ASSERT, because gtest's fatal asserts need a function returning void.
    EXPECT_EQ(CTQImgLevels::LightnessHistogram(bitmap, counts), LBase::Success);
    return counts;
}

} // namespace

TEST(TQImgLevels, TheLightnessOfAGreyRampRunsOverItsLevels) {
    const LBitmap::Histogram counts = Lightness(Ramp());
    EXPECT_EQ(counts[4], 0u);
    EXPECT_EQ(counts[5], 4u);
    EXPECT_EQ(counts[200], 4u);
    EXPECT_EQ(counts[201], 0u);
}

TEST(TQImgLevels, TheTableStretchesTheLevelsBetweenTheEffectivePoints) {
    const LBitmap::Histogram ramp = Lightness(Ramp());
    struct SLevel {
        int level;
        int mapped;
    };
    const struct {
        const char* name;
        int black, mid, white;
        // The 0..255 levels to look up and what each must map to; an empty list doubles as the
        // expectation that no table is made.
        std::vector<SLevel> levels; // empty: no table
    } rows[] = {
        {"neutral", 0, 50, 100, {}},
        {"white below black", 60, 50, 40, {}},
        {"white on black", 50, 50, 50, {}},
        // b = 25 = lo, hi = 200, half = 87.
        {"black 10", 10, 50, 100, {{0, 0}, {24, 0}, {25, 0}, {112, 127}, {150, 182}, {200, 255}, {255, 255}}},
        // m = 255 doubles the slope: entries above a level and below 0 are held.
        {"mid 100", 0, 100, 100, {{0, 0}, {5, 0}, {50, 118}, {150, 255}, {255, 255}}},
        // w = 127, hi = 127: levels above the white point are white.
        {"white 50", 0, 50, 50, {{5, 0}, {66, 127}, {127, 254}, {128, 255}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<CTQImgLevels::Table> table = CTQImgLevels::MakeTable(ramp, row.black, row.mid, row.white);
        // Fatal on a mismatch, since the loop below dereferences the optional.
        ASSERT_EQ(table.has_value(), !row.levels.empty());
        for (const SLevel& l : row.levels)
            EXPECT_EQ((*table)[size_t(l.level)], l.mapped) << l.level;
    }
}

TEST(TQImgLevels, ASpreadBelowTwoLevelsChangesNothing) {
    LBitmap::Histogram one{};
    one[100] = 50;
    EXPECT_FALSE(CTQImgLevels::MakeTable(one, 10, 50, 100));
    LBitmap::Histogram two{};
    // Levels 100 and 101 are one apart, which is still too narrow to stretch.
    two[100] = two[101] = 50;
    EXPECT_FALSE(CTQImgLevels::MakeTable(two, 10, 50, 100));
    // The black point above every level leaves no spread either.
    EXPECT_FALSE(CTQImgLevels::MakeTable(Lightness(Ramp()), 90, 50, 100));
    EXPECT_FALSE(CTQImgLevels::MakeTable(LBitmap::Histogram{}, 10, 50, 100));
}

TEST(TQImgLevels, RemapChangesTheLightnessOnly) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(200, 100, 100));
    image.setPixel(1, 0, qRgb(60, 60, 60));
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(image), LBase::Success);
    CTQImgLevels::Table table{};
    // Halves the lightness: the red pixel's (200 + 100) / 2 = 150 becomes 75, and grey 60 becomes
    // exactly 30.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = i / 2;
    ASSERT_EQ(CTQImgLevels::Remap(bitmap, table), LBase::Success);
    const QColor red = bitmap.Image().pixelColor(0, 0);
    const QColor grey = bitmap.Image().pixelColor(1, 0);
    // Hue and lightness get a small tolerance because the colour returns to whole-number RGB
    // channels.
    EXPECT_NEAR(red.hslHue(), QColor(200, 100, 100).hslHue(), 2);
    EXPECT_NEAR(red.lightness(), QColor(200, 100, 100).lightness() / 2, 1);
    EXPECT_EQ(grey, QColor(30, 30, 30));
}
