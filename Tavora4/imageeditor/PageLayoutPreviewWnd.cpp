/*
 * Paints the page sketch in printer dots and lets the painter's transform shrink it to the widget.
 * The geometry comes from the same PlaceImageOnPage functions that compute the print position. The
 * setters only store pointers, so a change shows at the next paint.
 */
#include "imageeditor/PageLayoutPreviewWnd.h"

#include "LBitmap.h"
#include "imageeditor/PlaceImageOnPage.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

CPageLayoutPreviewWnd::CPageLayoutPreviewWnd(const SPageLayout* settings, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
    setWindowTitle(QStringLiteral("Preview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CPageLayoutPreviewWnd::~CPageLayoutPreviewWnd() = default;

void CPageLayoutPreviewWnd::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter painter(this);
    // WA_OpaquePaintEvent makes Qt skip the background, so this fill must cover the whole widget
    // before any early return.
    painter.fillRect(rect(), palette().dark());
    if (!m_printer || !m_settings || !IsPrinterAvailable(*m_printer))
        return;
    const SPrinterMetrics metrics = PrinterMetricsOf(*m_printer);
    if (!metrics.IsValid())
        return;
    const QSize printable = metrics.Paint.size();
    // The smaller ratio fits both directions: 565 pixels for 5000 printable dots give 565 / 5650 =
    // 0.1.
    const double scale = std::min(width() / (printable.width() * Margin), height() / (printable.height() * Margin));
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    // From here on the printable area's top-left corner is the origin, as for printing.
    painter.translate(-printable.width() / 2, -printable.height() / 2);
    // Width 0 is a cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawRect(metrics.Page.translated(-metrics.Paint.topLeft()));
    if (!m_settings->Center) {
        painter.setPen(QPen(QColor(128, 128, 128), 0));
        painter.drawRect(PrintableRectOnPage(metrics, *m_settings));
    }
    if (!m_bitmap || !m_bitmap->IsAllocated())
        return;
    const QRect placed =
        PlaceImageOnPage(metrics, *m_settings, QSize(m_bitmap->GetWidth(), m_bitmap->GetHeight()));
    if (!placed.isEmpty())
        painter.drawImage(placed, m_bitmap->Image());
}
