/*
 * Computes where a printed image lands, in dots from the corner of the printable area.
 * PrinterMetricsOf reads the sheet, PrintableRectOnPage takes the margins off it, and
 * PlaceImageOnPage sizes and positions the image in the result. Invalid metrics pass through as
 * empty rectangles.
 */
#include "imageeditor/PlaceImageOnPage.h"

#include "TQGUIWinDefs.h"
#include "foundation/TQPrintProcessor.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

// The size that fills a w × h rectangle with the aspect of a W × H image.
QSize FitInto(QSize image, int w, int h) {
    // Full width is tried first, then full height. A 400 x 300 image in 1000 x 600 would need
    // height 750, so it becomes 800 x 600. The image's sides are divisors and must not be 0;
    // PlaceImageOnPage rejects empty images beforehand.
    const int height = MulDiv(w, image.height(), image.width());
    if (height <= h)
        return {w, height};
    return {MulDiv(h, image.width(), image.height()), h};
}

} // namespace

bool IsPrinterAvailable(const QPrinter& printer) {
    // Without a print system every printer is a PDF printer; one without a file prints
    // nowhere.
    return printer.isValid() &&
           (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty());
}

SPrinterMetrics PrinterMetricsOf(const QPrinter& printer) {
    // Dpi starts at 0, so returning this untouched makes IsValid false.
    SPrinterMetrics metrics;
    if (!printer.isValid())
        return metrics;
    const QPageLayout layout = printer.pageLayout();
    metrics.Dpi = printer.resolution();
    metrics.Page = layout.fullRectPixels(metrics.Dpi);
    metrics.Paint = layout.paintRectPixels(metrics.Dpi);
    return metrics;
}

QRect PrintableRectOnPage(const SPrinterMetrics& metrics, const SPageLayout& layout) {
    if (!metrics.IsValid())
        return {};
    CTQPrintProcessor processor;
    // The processor serves only to convert the layout's margins to inches.
    processor.PageLayout() = layout;
    double left = 0, right = 0, top = 0, bottom = 0;
    processor.GetMargins(SPageLayout::Inches, left, right, top, bottom);
    const QRect& page = metrics.Page;
    const QRect& paint = metrics.Paint;
    // A profile may hold any number: margins are taken as the dialog accepts them.
    const auto dots = [&](double inches, int strip) {
        const double limit = double(SPageLayout::MaxMargin) * metrics.Dpi;
        // NaN is caught before the clamp, which would pass it on to an undefined conversion to
        // int.
        const double value = std::isnan(inches) ? 0.0 : std::clamp(metrics.Dpi * inches, 0.0, limit);
        // At 300 dpi a margin of 0.5 inch is 150 dots; with an unreachable strip of 50 dots, 100
        // remain. A margin smaller than the strip gives 0.
        return std::max(0, int(value) - std::max(0, strip));
    };
    const int horz = paint.width();
    const int vert = paint.height();
    const int leftEdge = std::min(horz, dots(left, paint.left() - page.left()));
    const int topEdge = std::min(vert, dots(top, paint.top() - page.top()));
    // QRect::right() is one less than the true edge in both rectangles, so the difference is still
    // the strip's width.
    const int rightEdge = std::max(0, horz - dots(right, page.right() - paint.right()));
    const int bottomEdge = std::max(0, vert - dots(bottom, page.bottom() - paint.bottom()));
    // Margins that meet or cross give a size of 0, not a negative one.
    return {leftEdge, topEdge, std::max(0, rightEdge - leftEdge), std::max(0, bottomEdge - topEdge)};
}

QRect PlaceImageOnPage(const SPrinterMetrics& metrics, const SPageLayout& layout, QSize image) {
    if (!metrics.IsValid() || image.isEmpty())
        return {};
    const QRect printable = PrintableRectOnPage(metrics, layout);
    const int w = printable.width();
    const int h = printable.height();
    QSize size;
    if (layout.FitToPage)
        size = FitInto(image, w, h);
    else {
        // The scale is a percentage; 64 bits keep the product of width and scale from overflowing
        // before the division.
        const int64_t scale = std::clamp<int64_t>(layout.Scale, SPageLayout::MinScale, SPageLayout::MaxScale);
        size = QSize(int(image.width() * scale / 100), int(image.height() * scale / 100));
    }
    // This case must precede the plain Center test, since a fitted image is centred between the
    // margins and not on the whole printable area.
    if (layout.FitToPage && layout.Center)
        return {QPoint(printable.left() + (w - size.width()) / 2, printable.top() + (h - size.height()) / 2), size};
    if (layout.Center)
        return {QPoint(metrics.Paint.width() / 2 - size.width() / 2, metrics.Paint.height() / 2 - size.height() / 2),
                size};
    return {printable.topLeft(), size};
}
