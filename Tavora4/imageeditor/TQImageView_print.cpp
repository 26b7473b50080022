/*
 * Draws the image on one page for a printer, the preview or a painter supplied by the caller.
 * OnPrint chooses the route: direct and dialog printing go through PrintTo, which first checks
 * that the printer is available, while the preview calls RenderTo itself. Both meet in RenderTo,
 * which opens the painter, and PrintPage, which places and draws the image.
 */
#include "imageeditor/TQImageView.h"

#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "foundation/TQPrintProcessor.h"
#include "shell/TavoraApp.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

void ReportPrintFailure(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"TQImgView");
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(10002), MB_OK | MB_ICONERROR);
}

} // namespace

void CTQImageView::PrintPage(QPainter& painter, const SPrinterMetrics& metrics) const {
    const CTQImgVovaWnd& window = GetImageWindow();
    if (!window.HasImage() || !metrics.IsValid())
        return;
    // The processor is local and the layout is fetched for each call, so the view holds no layout
    // that could go stale between two prints.
    CTQPrintProcessor processor;
    processor.SerializeProfile(false, PageLayoutSection);
    const SPageLayout& layout = processor.PageLayout();
    const LBitmap& shown = window.Bitmap();
    const QRect placed = PlaceImageOnPage(metrics, layout, QSize(shown.GetWidth(), shown.GetHeight()));
    if (placed.isEmpty())
        return;
    // The copy takes the grey scale and the negative; the editor's bitmap stays as it is.
    LBitmap copy = shown;
    if (layout.ColorMode == SPageLayout::Grayscale)
        copy.GrayScale(8);
    if (layout.Negative)
        copy.Invert();
    // Save and restore keep the smoothing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, copy.Image());
    painter.restore();
}

bool CTQImageView::PrintTo(QPrinter& printer) const { return IsPrinterAvailable(printer) && RenderTo(printer); }

bool CTQImageView::RenderTo(QPrinter& printer) const {
    try {
        const SPrinterMetrics metrics = PrinterMetricsOf(printer);
        if (!metrics.IsValid() || !GetImageWindow().HasImage())
            return false;
        // The job is a single page, whatever range the printer object held before.
        printer.setFromTo(1, 1);
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        PrintPage(painter, metrics);
        // Ending the painter here, not in its destructor, lets its result become the return value.
        return painter.end();
    } catch (const std::exception& e) {
        ReportPrintFailure(QString::fromUtf8(e.what()), __LINE__);
        return false;
    }
}

void CTQImageView::OnPrint(uint32_t id) {
    CTavoraApp* app = TavoraApp();
    QPrinter* printer = app ? app->GetPrinter() : nullptr;
    if (!printer)
        return;
    if (id == IdPrintDirect) {
        PrintTo(*printer);
        return;
    }
    if (id == IdPrintPreview) {
        QPrintPreviewDialog preview(printer, this);
        // The dialog asks for the page again whenever it needs repainting, for instance after a
        // change of orientation, so the metrics are taken anew from its target each time.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { RenderTo(*target); });
        preview.exec();
        return;
    }
    QPrintDialog dialog(printer, this);
    dialog.setMinMax(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The dialog stores the user's choices in the printer object it was given, so the same object
    // is printed to.
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(*printer);
}
