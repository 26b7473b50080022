#include "Shape.h"
#include "TQBitmap.h"
#include "TQColorConversions.h"
#include "TQResultCodes.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <tuple>

namespace {

using Painter = std::function<STQColor(uint32_t x, uint32_t y)>;

CTQBitmap Paint(uint32_t width, uint32_t height, const Painter& paint) {
    CTQBitmap bitmap;
    EXPECT_EQ(bitmap.Create(width, height), TQErr::Ok);
    STQColor* pixels = bitmap.GetColorMatrix();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[y * width + x] = paint(x, y);
    return bitmap;
}

STQColor Grey(unsigned char level) {
    return {level, level, level, 0};
}

ShapeColorInfo Cell(unsigned char c1, unsigned char c2, unsigned char c3, unsigned char share) {
    return {c1, c2, c3, share};
}

const ShapeColorInfo kEmptyCell = Cell(0, 127, 127, 0);

// A signature holding no cell a calculation can give, to show what was written.
STQMatchInfo Scribbled() {
    STQMatchInfo info;
    for (ShapeColorInfo& cell : info.Cells)
        cell = Cell(0xAB, 0xAB, 0xAB, 0xAB);
    return info;
}

STQMatchInfo Signature(const CTQBitmap& bitmap) {
    STQMatchInfo info = Scribbled();
    CShape shape;
    EXPECT_TRUE(shape.CalcShapeInfo(bitmap, info, 127));
    return info;
}

ShapeColorInfo Expected(const STQColor& color, unsigned char share) {
    ShapeColorInfo cell{};
    CShape::RGB2C(color.Red, color.Green, color.Blue, cell);
    cell.B = share;
    return cell;
}

} // namespace

void PrintTo(const ShapeColorInfo& c, std::ostream* os) {
    *os << '(' << int(c.C1) << ',' << int(c.C2) << ',' << int(c.C3) << ',' << int(c.B) << ')';
}

TEST(CShape, AUniformGreyBitmapIsGreyAndBrightInEveryCell) {
    const STQMatchInfo info =
        Signature(Paint(100, 100, [](uint32_t, uint32_t) { return Grey(90); }));
    for (const ShapeColorInfo& cell : info.Cells)
        EXPECT_EQ(cell, Cell(90, 127, 127, 100));
}

TEST(CShape, EveryCellOfAHundredSquareAveragesItsOwnFiveByFivePixels) {
    // Each 5 x 5 block gets its own colour, so a cell mixing in a neighbour's pixels or
    // landing at a transposed index shows.
    const auto color = [](uint32_t row, uint32_t column) {
        return STQColor{static_cast<unsigned char>(row * 12),
                        static_cast<unsigned char>(column * 12),
                        static_cast<unsigned char>(255 - row * 6 - column * 6), 0};
    };
    const STQMatchInfo info =
        Signature(Paint(100, 100, [&](uint32_t x, uint32_t y) { return color(y / 5, x / 5); }));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const ShapeColorInfo& cell = info.Cells[STQMatchInfo::CellIndex(row, column)];
            const ShapeColorInfo expected = Expected(color(row, column), cell.B);
            EXPECT_EQ(cell, expected);
        }
}

TEST(CShape, SmallAndOddSizesLeaveTheCellsNoPixelReachesEmpty) {
    const struct {
        uint32_t width, height;
        int filledRows, filledColumns;
    } cases[] = {
        {10, 10, 10, 10}, {21, 20, 20, 11}, {20, 21, 11, 20}, {1, 1, 1, 1}, {39, 7, 7, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const STQMatchInfo info =
            Signature(Paint(c.width, c.height, [](uint32_t, uint32_t) { return Grey(200); }));
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 20; ++column) {
                const ShapeColorInfo& cell = info.Cells[STQMatchInfo::CellIndex(row, column)];
                if (row < c.filledRows && column < c.filledColumns)
                    EXPECT_EQ(cell.C1, 200) << row << ',' << column;
                else
                    EXPECT_EQ(cell, kEmptyCell) << row << ',' << column;
            }
    }
}

TEST(CShape, TheBrightShareCountsAgainstTheNominalCellArea) {
    // Width 21: bands of two pixel columns, the last one a single column wide.
    const STQMatchInfo info =
        Signature(Paint(21, 20, [](uint32_t, uint32_t) { return Grey(255); }));
    EXPECT_EQ(info.Cells[STQMatchInfo::CellIndex(0, 0)].B, 100);
    EXPECT_EQ(info.Cells[STQMatchInfo::CellIndex(0, 10)].B, 50);

    // Dark lower half: its rank (127) is not above the threshold, the upper half's is.
    const STQMatchInfo halves =
        Signature(Paint(40, 40, [](uint32_t, uint32_t y) { return Grey(y < 20 ? 255 : 0); }));
    EXPECT_EQ(halves.Cells[STQMatchInfo::CellIndex(9, 3)], Cell(255, 127, 127, 100));
    EXPECT_EQ(halves.Cells[STQMatchInfo::CellIndex(10, 3)], Cell(0, 127, 127, 0));
}

TEST(CShape, EmptySizesGiveEmptyCellsAndSucceed) {
    for (const auto& [width, height] :
         {std::pair(0u, 0u), std::pair(0u, 30u), std::pair(30u, 0u)}) {
        CTQBitmap bitmap(width, height);
        STQMatchInfo info = Scribbled();
        CShape shape;
        EXPECT_TRUE(shape.CalcShapeInfo(bitmap, info, 127));
        for (const ShapeColorInfo& cell : info.Cells)
            EXPECT_EQ(cell, kEmptyCell);
    }
}

TEST(CShape, RowsAreCellRowsAndColumnsStepTwentyCells) {
    const STQMatchInfo info = Signature(
        Paint(20, 20, [](uint32_t x, uint32_t y) { return Grey(x == 19 && y == 0 ? 255 : 0); }));
    EXPECT_EQ(info.Cells[380].C1, 255);
    EXPECT_EQ(info.Cells[19].C1, 0);
}

TEST(CShape, AMirroredBitmapGivesReversedColumns) {
    std::mt19937 random(11);
    CTQBitmap bitmap = Paint(60, 40, [&](uint32_t, uint32_t) {
        return STQColor{static_cast<unsigned char>(random()), static_cast<unsigned char>(random()),
                        static_cast<unsigned char>(random()), 0};
    });
    const STQColor* source = bitmap.GetColorMatrix();
    const CTQBitmap mirrored =
        Paint(60, 40, [&](uint32_t x, uint32_t y) { return source[y * 60 + (59 - x)]; });
    const STQMatchInfo original = Signature(bitmap);
    const STQMatchInfo reversed = Signature(mirrored);
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            EXPECT_EQ(reversed.Cells[STQMatchInfo::CellIndex(row, column)],
                      original.Cells[STQMatchInfo::CellIndex(row, 19 - column)]);
}

TEST(CShape, ABitmapWithoutPixelDataIsNotRead) {
    CTQBitmap bitmap;
    ASSERT_EQ(bitmap.Create(65536, 65536), TQErr::Framework);
    STQMatchInfo info = Scribbled();
    CShape shape;
    EXPECT_FALSE(shape.CalcShapeInfo(bitmap, info, 127));
    EXPECT_EQ(info.Cells[0], Cell(0xAB, 0xAB, 0xAB, 0xAB));
}

TEST(CShape, OneCalculatorGivesEachBitmapItsOwnSignature) {
    // The work buffer is kept between calls: a smaller bitmap after a larger one and the
    // larger one again must read only their own pixels.
    const CTQBitmap large =
        Paint(80, 60, [](uint32_t x, uint32_t y) { return Grey((x * y) % 256); });
    const CTQBitmap small = Paint(20, 20, [](uint32_t x, uint32_t) { return Grey(x * 10); });
    CShape shape;
    for (const CTQBitmap* bitmap : {&large, &small, &large}) {
        STQMatchInfo info;
        ASSERT_TRUE(shape.CalcShapeInfo(*bitmap, info, 127));
        const STQMatchInfo fresh = Signature(*bitmap);
        EXPECT_EQ(std::memcmp(&info, &fresh, sizeof info), 0);
    }
}

TEST(CShape, ACopyTakesTheReferenceAndTheColourGrid) {
    STQMatchInfo reference{};
    reference.Cells[7] = Cell(1, 2, 3, 4);
    CShape::ColorGrid grid{};
    grid[2][3] = SColPercMatchInfo{255, 0, 0, 9, 9, 9, 1};

    CShape shape;
    shape.SetOriginal(reference);
    shape.SetColorInfo(grid);
    const SColPercMatchInfo& filled = shape.ColorInfo()[2][3];
    EXPECT_EQ(std::tuple(filled.C1, filled.C2, filled.C3, filled.Percentage),
              std::tuple(85, 255, 191, 1));
    EXPECT_EQ(shape.ColorInfo()[0][0].C2, 127);

    CShape copy(shape);
    CShape assigned;
    assigned = shape;
    for (const CShape* other : {&copy, &assigned}) {
        EXPECT_EQ(std::memcmp(&other->Original(), &reference, sizeof reference), 0);
        EXPECT_EQ(std::memcmp(other->ColorInfo(), shape.ColorInfo(), sizeof(CShape::ColorGrid)), 0);
    }
    // Each computes with its own buffer.
    const CTQBitmap bitmap = Paint(20, 20, [](uint32_t, uint32_t) { return Grey(3); });
    STQMatchInfo a, b;
    EXPECT_TRUE(shape.CalcShapeInfo(bitmap, a, 127));
    EXPECT_TRUE(copy.CalcShapeInfo(bitmap, b, 127));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}
