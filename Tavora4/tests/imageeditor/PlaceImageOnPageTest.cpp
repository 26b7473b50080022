/*
 * Checks where an image lands on a printed page, in dots counted from the corner of the printable
 * area and not of the sheet. A table of layouts with exact rectangles covers margins, scale, fit
 * and centring. Separate tests feed in missing images and printers, extreme profile values, and a
 * PDF printer whose metrics are read back. Sheet and Layout build the inputs, so a row shows just
 * the values that matter to it.
 */
#include "imageeditor/PlaceImageOnPage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A sheet of 600 dpi whose printer cannot reach the given strips on its four sides.
SPrinterMetrics Sheet(QSize page, int left, int top, int right, int bottom) {
    SPrinterMetrics metrics;
    metrics.Dpi = 600;
    metrics.Page = QRect(QPoint(0, 0), page);
    // The far sides are moved inwards by negative amounts: a 4960 x 7016 page with strips of 100
    // and 120 leaves 4760 x 6776.
    metrics.Paint = metrics.Page.adjusted(left, top, -right, -bottom);
    return metrics;
}

// One margin serves all four sides; fields not set here keep their defaults.
SPageLayout Layout(bool fit, bool centre, int32_t scale, double margin, int32_t units) {
    SPageLayout layout;
    layout.FitToPage = fit;
    layout.Center = centre;
    layout.Scale = scale;
    layout.MarginLeft = layout.MarginTop = layout.MarginRight = layout.MarginBottom = margin;
    layout.Units = units;
    return layout;
}

// One row of the table: the inputs and the exact rectangle expected. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct SPlacementCase {
    const char* name;
    SPrinterMetrics metrics;
    SPageLayout layout;
    QSize image;
    QRect placed;
};

// 600 dpi on a sheet of 4960 x 7016 dots with strips of 100 (sides) and 120 (top, bottom):
// 20 mm is 472 dots from the edge, 372 from the printable area's left and 352 from its top.
const SPrinterMetrics kA4 = Sheet({4960, 7016}, 100, 120, 100, 120);
// Printable 4800 x 6600 without strips.
const SPrinterMetrics kBare = Sheet({4800, 6600}, 0, 0, 0, 0);
// One inch of margin all round on a printer whose right strip is three times its left.
const SPrinterMetrics kLopsided = Sheet({5000, 7000}, 100, 0, 300, 0);

// The fit rows scale by the tighter side. 8000 x 6000 on 4800 x 6600 shrinks by 0.6 to 4800 x
// 3600, while 100 x 1000 grows by 6.6 to 660 x 6600. The last row has margins of 600 dots: 600 -
// 100 gives left 500, and 5000 - 2 * 600 leaves exactly the 3800 the image needs, so it keeps its
// width.
const SPlacementCase kPlacements[] = {
    {"TwentyMillimetres", kA4, Layout(false, false, 100, 20.0, SPageLayout::Millimeters), {1200, 800},
     {372, 352, 1200, 800}},
    {"TwoCentimetresPrintLikeTwentyMillimetres", kA4, Layout(false, false, 100, 2.0, SPageLayout::Centimeters),
     {1200, 800}, {372, 352, 1200, 800}},
    {"HalfScalePutsTwelveHundredPixelsOnOneInch", kA4, Layout(false, false, 50, 20.0, SPageLayout::Millimeters),
     {1200, 800}, {372, 352, 600, 400}},
    {"CentreWithoutFitIgnoresTheMargins", kA4, Layout(false, true, 100, 100.0, SPageLayout::Millimeters),
     {1200, 800}, {4760 / 2 - 600, 6776 / 2 - 400, 1200, 800}},
    {"FitShrinksALargerImageKeepingItsAspect", kBare, Layout(true, false, 100, 0.0, SPageLayout::Millimeters),
     {8000, 6000}, {0, 0, 4800, 3600}},
    {"FitAndCentreGrowASmallerImage", kBare, Layout(true, true, 100, 0.0, SPageLayout::Millimeters), {400, 300},
     {0, 1500, 4800, 3600}},
    {"FitIntoATallRectangleTakesItsHeight", kBare, Layout(true, false, 100, 0.0, SPageLayout::Millimeters),
     {100, 1000}, {0, 0, 660, 6600}},
    {"EachSideLosesItsOwnStrip", kLopsided, Layout(true, true, 100, 1.0, SPageLayout::Inches), {3800, 100},
     {500, 600 + (5800 - 100) / 2, 3800, 100}},
};

class PlacementTable : public testing::TestWithParam<SPlacementCase> {};

TEST_P(PlacementTable, ThePlacedRectangle) {
    const SPlacementCase& row = GetParam();
    EXPECT_EQ(PlaceImageOnPage(row.metrics, row.layout, row.image), row.placed);
}

INSTANTIATE_TEST_SUITE_P(PlaceImageOnPage, PlacementTable, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<SPlacementCase>& info) { return std::string(info.param.name); });

TEST(PlaceImageOnPageTest, NothingIsPlacedWithoutAnImageOrAPrinter) {
    const SPageLayout layout;
    // An empty size and default metrics both have to give an empty rectangle instead of a division
    // by zero.
    EXPECT_TRUE(PlaceImageOnPage(kA4, layout, {}).isEmpty());
    EXPECT_TRUE(PlaceImageOnPage(SPrinterMetrics(), layout, {100, 100}).isEmpty());
    QPrinter unknown;
    unknown.setPrinterName(u"no printer of this name"_qs);
    EXPECT_FALSE(IsPrinterAvailable(unknown));
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // Nothing paints on this printer, so the file is not created.
    pdf.setOutputFileName(u"/tmp/h134-never-written.pdf"_qs);
    EXPECT_TRUE(IsPrinterAvailable(pdf));
}

// A profile can hold any number; placing an image with such values stays on the page's
// scale and never overflows.
TEST(PlaceImageOnPageTest, WildProfileValuesStayWithinTheDialogsRanges) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double huge = 1e300;
    struct SWild {
        int32_t scale;
        double margin;
        int32_t units;
    } rows[] = {{0, 20, 0}, {-50, 20, 0}, {std::numeric_limits<int32_t>::max(), 20, 0}, {100, nan, 0},
                {100, -40, 1}, {100, huge, 2}, {100, 20, 77}, {100, -huge, -3}};
    // Without fit, the width must stay between 1 percent (12 dots) and 9999 percent (119988 dots)
    // of 1200, and the left edge within the printable width. With fit, margins may use up the
    // whole sheet, so an empty rectangle is accepted too.
    for (const SWild& row : rows) {
        const QRect placed = PlaceImageOnPage(kA4, Layout(false, false, row.scale, row.margin, row.units), {1200, 800});
        EXPECT_GE(placed.width(), 12) << row.scale << ' ' << row.margin;
        EXPECT_LE(placed.width(), 1200 * 9999 / 100) << row.scale;
        EXPECT_GE(placed.left(), 0);
        EXPECT_LE(placed.left(), kA4.Paint.width());
        const QRect fitted = PlaceImageOnPage(kA4, Layout(true, true, row.scale, row.margin, row.units), {1200, 800});
        EXPECT_TRUE(QRect(QPoint(0, 0), kA4.Paint.size()).contains(fitted) || fitted.isEmpty()) << row.margin;
    }
}

TEST(PlaceImageOnPageTest, APdfPrinterGivesItsPaintRectangleInsideThePage) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
    const SPrinterMetrics metrics = PrinterMetricsOf(printer);
    ASSERT_TRUE(metrics.IsValid());
    EXPECT_EQ(metrics.Dpi, 600);
    // A4 is 210 mm wide, which is 4960.6 dots at 600 dpi; the margins of 5 and 7 mm are 118.1 and
    // 165.4 dots. The tolerance of 2 takes up the rounding.
    EXPECT_NEAR(metrics.Page.width(), 4960, 2);
    EXPECT_NEAR(metrics.Paint.left() - metrics.Page.left(), 118, 2);
    EXPECT_NEAR(metrics.Page.right() - metrics.Paint.right(), 165, 2);
}

} // namespace
