#pragma once

#include "foundation/PageLayout.h"

#include <QRect>
#include <QSize>

class QPrinter;

// What the placement of a printed image needs to know of a printer: its resolution, the
// whole sheet and the part of it the printer can reach, both in device pixels of one
// coordinate system.
struct SPrinterMetrics {
    int Dpi = 0;
    QRect Page;
    QRect Paint;

    bool IsValid() const { return Dpi > 0 && !Paint.isEmpty(); }
};

// A printer the system knows, or a PDF printer with a file to write to.
bool IsPrinterAvailable(const QPrinter& printer);

// The metrics of the printer's current page layout; invalid for a printer that is not.
SPrinterMetrics PrinterMetricsOf(const QPrinter& printer);

// The rectangle inside the margins, in device pixels from the top-left corner of the
// printable area. Margins count from the sheet's edges, each less the strip the printer
// cannot reach on its own side.
QRect PrintableRectOnPage(const SPrinterMetrics& metrics, const SPageLayout& layout);

// Where an image of `image` pixels lands on the page, in device pixels from the top-left
// corner of the printable area. Fitting scales the image into the rectangle inside the
// margins keeping its aspect; centring alone centres it on the printable area. Empty for
// an empty image or invalid metrics.
QRect PlaceImageOnPage(const SPrinterMetrics& metrics, const SPageLayout& layout, QSize image);
