/*
 * Counts the levels of a bitmap and draws them as a filled shape and coloured lines, with a
 * vertical marker at the brightness of a given colour. Update fills m_counts and m_maximum, and
 * painting only reads them. ShowValue repaints just the old and new marker columns and hands the
 * new position to paintEvent through m_pendingMarker.
 */
#include "imageeditor/HistoWnd.h"

#include "KSPIPWndGadget.h"
#include "TQPaintManager.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

CHistoWnd::CHistoWnd() {
    // The paint fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CHistoWnd::~CHistoWnd() = default;

QString CHistoWnd::NoHistogramText() { return u"No histogram available in this context."_qs; }

void CHistoWnd::Update(const LBitmap* bitmap) {
    m_markerPos = -1;
    m_hasHistogram = bitmap && bitmap->IsAllocated();
    m_counts = {};
    if (m_hasHistogram) {
        // The region's bounding rectangle is counted, not the region's exact pixels.
        LBitmap part;
        // If the copy fails, the whole bitmap is counted instead.
        const bool cut = bitmap->HasRgn() &&
                         part.CopyRect(*bitmap, bitmap->GetRgn().GetRgnBounds()) == LBase::Success;
        (cut ? part : *bitmap).GetHistograms(m_counts);
    }
    const size_t channels = (m_mode & ModeColours) ? m_counts.size() : 1;
    m_maximum = 0;
    for (size_t c = 0; c < channels; ++c)
        m_maximum = std::max(m_maximum, double(*std::max_element(m_counts[c].begin(), m_counts[c].end())));
    if (m_hasHistogram && !isVisible())
        return;
    repaint();
}

void CHistoWnd::SetMode(uint32_t mode) {
    m_mode = mode;
    update();
}

void CHistoWnd::SetBackColor(COLORREF colour) {
    m_backColour = colour;
    update();
}

CRect CHistoWnd::GetDrawingArea() const {
    CRect area{Inset, Inset, width() - Inset, height() - Inset};
    if (m_mode & ModeStrip)
        area.bottom -= StripHeight;
    return area;
}

int CHistoWnd::LevelX(const CRect& area, double level) {
    // Leaves 5 pixels free on each side: in an area from 0 to 266, level 128 lands at 128 + 5 =
    // 133.
    return int((area.right - area.left - 10) / 256.0 * level) + area.left + 5;
}

int CHistoWnd::MarkerX(COLORREF colour) const {
    // The weights add up to 1, so the result stays within 0 to 255; pure red gives 76.5.
    const double brightness = 0.30 * GetRValue(colour) + 0.59 * GetGValue(colour) + 0.11 * GetBValue(colour);
    return LevelX(GetDrawingArea(), brightness);
}

void CHistoWnd::ShowValue(COLORREF colour) {
    if (!m_hasHistogram || !isVisible())
        return;
    QRegion columns;
    // The old marker's column is painted again too, which wipes the line there.
    if (m_markerPos >= 0)
        columns += QRect(m_markerPos, 0, 1, height());
    m_markerColour = colour;
    m_pendingMarker = MarkerX(colour);
    columns += QRect(m_pendingMarker, 0, 1, height());
    // repaint paints before it returns, while m_pendingMarker is still set. With update the paint
    // would come after the reset below and show no marker.
    repaint(columns);
    m_pendingMarker = -1;
}

void CHistoWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor back = QColorOf(m_backColour);
    painter.fillRect(rect(), back);
    if (!m_hasHistogram) {
        painter.setFont(QApplication::font());
        painter.setPen(QColorOf(GetSysColor(COLOR_BTNTEXT)));
        painter.drawText(rect(), int(Qt::AlignCenter | Qt::TextSingleLine), NoHistogramText());
    } else {
        DrawHistogram(painter, GetDrawingArea());
    }
    KSPIPWndGadget::Draw3dRect(painter, rect(), QColorOf(CTQPaintManager::DarkenColor(m_backColour, 32)),
                               QColorOf(CTQPaintManager::LightenColor(m_backColour, 64)));
    // A paint that ShowValue did not start finds -1 here and draws no marker.
    m_markerPos = m_pendingMarker;
    if (m_markerPos < 0)
        return;
    // Not-xor: the line shows red on white and drawing it twice gives the picture back.
    const CRect area = GetDrawingArea();
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawLine(m_markerPos, area.top + 5, m_markerPos, area.bottom - 6);
}

void CHistoWnd::DrawHistogram(QPainter& painter, const CRect& area) const {
    painter.fillRect(area.ToQRect(), QColorOf(m_backColour));
    painter.setPen(QPen(QColorOf(m_axisColour), 1));
    const int axisX = area.left + 3;
    const int axisY = area.bottom - 4;
    painter.drawLine(axisX, area.top + 4, axisX, axisY);
    painter.drawLine(axisX, axisY, area.right - 4, axisY);
    // The lower limit of 1 avoids dividing by zero when all counts are zero.
    const double scale = (area.bottom - area.top - 10) / std::max(m_maximum, 1.0);
    const int baseY = area.bottom - 5;
    for (size_t c = 0; c < m_counts.size(); ++c) {
        // Channel 0 is the filled shape and is drawn first, so the lines of the other channels
        // stay visible on top.
        const bool filled = c == 0;
        if (filled && !(m_mode & ModeMaster))
            continue;
        QPolygon points(256);
        for (int j = 0; j < 256; ++j) {
            // A count above m_maximum is held at the top of the axis instead of leaving the area.
            const double y = std::max(double(area.top + 4), baseY - scale * m_counts[c][size_t(j)]);
            points[j] = QPoint(LevelX(area, j), int(y));
        }
        painter.setPen(QPen(QColorOf(m_colours[c]), 1));
        if (filled) {
            // Two corners on the base line close the curve into an area that can be filled.
            points << QPoint(points[255].x(), baseY) << QPoint(area.left + 5, baseY);
            painter.setBrush(QColorOf(m_colours[c]));
            painter.drawPolygon(points);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.drawPolyline(points);
        }
        // Without the colour lines only the first channel drawn shows.
        if (!(m_mode & ModeColours))
            return;
    }
}
