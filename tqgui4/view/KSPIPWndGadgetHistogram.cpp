/*
 * Draws a floating panel with the histogram of the view's image and, while the mouse is over that
 * image, the colour and brightness of the pixel under it. Update takes the counts and the vertical
 * scale, and has to run again when the image changes. OnMouseMove samples the pixel and sets
 * m_marker, where -1 means no pixel. Draw rebuilds the panel through Compose only when the values
 * gathered by Look have changed, then paints it over the shadow.
 */
#include "KSPIPWndGadgetHistogram.h"

#include "KSPIPWnd.h"
#include "KSPIPWndMath.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {

// Halves go up and the cut is towards zero: 2.5 gives 3, -0.4 gives 0 and -1.6 gives -1.
int Round(double value) {
    return KSPIPWndMath::Trunc(value + 0.5);
}

// A blob too small for 256 counts of 32 bits gives null, which callers take as a channel to skip.
const uint32_t* CountsOf(const KSBlob& blob) {
    return blob.Size() >= 256 * sizeof(uint32_t) ? reinterpret_cast<const uint32_t*>(blob.Buffer())
                                                 : nullptr;
}

// Replaces the alpha byte and leaves the colours alone, which suits ARGB32 without
// premultiplication. Alpha must lie in 0 to 255; the area is clipped to the image, so an outside
// area changes nothing.
void SetAlpha(QImage& image, const QRect& area, uint32_t alpha) {
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | alpha << 24;
    }
}

} // namespace

KSPIPWndGadgetHistogram::KSPIPWndGadgetHistogram(KSPIPWnd* view, uint32_t id)
    : KSPIPWndGadget(view, id) {
    // The sampled pixel usually lies outside the panel, so moves from the whole view are needed.
    m_wholeViewMouse = true;
    PlacePlot();
}

int KSPIPWndGadgetHistogram::LineHeight() {
    const QFontMetrics* metrics =
        CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal);
    // Without font metrics the line is 16 pixels high, which is also the minimum.
    return std::max(16, metrics ? metrics->height() : 0);
}

// Larger than the panel by 14 pixels on the right and 16 below. The base class uses this area for
// hit tests and Invalidate repaints it.
CRect KSPIPWndGadgetHistogram::GetRect() const {
    return {m_rect.left, m_rect.top, m_rect.right + 14, m_rect.bottom + 16};
}

// Must follow each change of m_rect, since m_plot is kept in view coordinates too. A panel of 0,
// 0, 256, 128 with a line height of 16 gives a plot of 4, 20, 252, 124.
void KSPIPWndGadgetHistogram::PlacePlot() {
    const int h = LineHeight();
    m_plot = {m_rect.left + 4, m_rect.top + h + 4, m_rect.right - 4, m_rect.bottom - 4};
}

void KSPIPWndGadgetHistogram::SetPosition(int x, int y) {
    m_rect = {x, y, x + RectWidth(m_rect), y + RectHeight(m_rect)};
    PlacePlot();
}

void KSPIPWndGadgetHistogram::SetSize(int cx, int cy) {
    cx = std::max(cx, kMinWidth);
    cy = std::max(cy, kMinHeight);
    m_rect.right = m_rect.left + cx;
    // The limit of half the width is applied after the minimums: with minimums below these values,
    // 300 by 200 becomes 300 by 150.
    m_rect.bottom = m_rect.top + std::min(cy, cx / 2);
    PlacePlot();
}

void KSPIPWndGadgetHistogram::Invalidate() {
    if (m_view)
        m_view->viewport()->repaint(GetRect().ToQRect());
}

void KSPIPWndGadgetHistogram::Update() {
    if (!m_view || !m_view->PIP() || !m_view->PIP()->HasImage())
        return;
    // The old marker and colour belong to the previous image.
    m_marker = -1;
    m_pixelColor = 0;
    m_view->PIP()->GetImageHistogram(m_counts[Red], m_counts[Green], m_counts[Blue],
                                     &m_counts[Luminance]);
    // Part of Look, so the next Draw composes again even if nothing else differs.
    ++m_counted;
    m_largest = 0.0;
    for (int i = Luminance; i <= Blue; ++i) {
        const uint32_t* counts = CountsOf(m_counts[i]);
        // Colour channels count towards the scale only when their curves are shown; luminance
        // counts regardless of the flags.
        if (!counts || (i != Luminance && !(m_displayFlags & ShowColors)))
            continue;
        m_largest = std::max(m_largest, double(*std::max_element(counts, counts + 256)));
    }
    Invalidate();
}

// The base class has already switched m_hover, so this repaint shows the new opacity.
void KSPIPWndGadgetHistogram::OnMouseEnter(int, int) {
    Invalidate();
}

void KSPIPWndGadgetHistogram::OnMouseLeave() {
    Invalidate();
}

void KSPIPWndGadgetHistogram::OnMouseMove(int x, int y) {
    // Cleared first, so leaving the image or failing to read a pixel removes the marker.
    m_marker = -1;
    if (!m_view || !m_view->PIP() || !m_view->PIP()->HasImage())
        return;
    const CRect& render = m_view->RenderRect();
    if (x >= render.left && x < render.right && y >= render.top && y < render.bottom) {
        const KSPIP& image = *m_view->PIP();
        int ix = 0, iy = 0;
        if (m_view->GetFitToWindow()) {
            // One factor serves both axes. An image 4000 wide shown 1000 wide gives 0.25, so 100
            // pixels from the left edge is column 400.
            const double c = double(RectWidth(render)) / image.Width();
            ix = Round((x - render.left) / c);
            iy = Round((y - render.top) / c);
        } else {
            const double s = m_view->GetScale();
            const CPoint& origin = m_view->RenderOrigin();
            // The origin is in image pixels and is added after dividing by the scale: at scale 2
            // with origin 50, a point 30 pixels in is column 65.
            ix = Round((x - render.left) / s + origin.x);
            iy = Round((y - render.top) / s + origin.y);
        }
        if (image.GetPixelColor(QPoint(ix, iy), m_pixelColor)) {
            const double luminance = 0.30 * GetRValue(m_pixelColor) +
                                     0.59 * GetGValue(m_pixelColor) +
                                     0.11 * GetBValue(m_pixelColor);
            // Uses the same 5 pixel margins as DrawCurves, so the marker lines up with the bins.
            // Pure green has a luminance of 150.45, and in a plot 266 wide it lands 155 pixels
            // from the left edge.
            m_marker = KSPIPWndMath::Trunc(luminance * (RectWidth(m_plot) - 10) / 256) +
                       m_plot.left + 5;
        }
    }
    Invalidate();
}

void KSPIPWndGadgetHistogram::DrawCurves(QPainter& painter, const CRect& plot) const {
    // Spreads the 256 bins over the plot less 5 pixels on each side.
    const double xstep = (RectWidth(plot) - 10) / 256.0;
    // The floor of 1.0 avoids a division by zero when there are no counts. With a plot 110 high
    // and a largest count of 1000, a count of 500 rises 50 pixels.
    const double ystep = (RectHeight(plot) - 10) / std::max(1.0, m_largest);
    const int base = plot.bottom - 5;
    // Luminance comes first, so its filled shape lies beneath the colour lines.
    for (int i = Luminance; i <= Blue; ++i) {
        const uint32_t* counts = CountsOf(m_counts[i]);
        if (!counts || (i == Luminance && !(m_displayFlags & ShowLuminance)))
            continue;
        QPolygon points(256);
        // A channel left out of m_largest can exceed the scale; the limit at plot.top + 4 keeps
        // its curve within the plot.
        for (int j = 0; j < 256; ++j)
            points[j] = QPoint(Round(plot.left + 5 + j * xstep),
                               Round(std::max(double(plot.top + 4), base - counts[j] * ystep)));
        const QColor colour = QColorOf(m_colors[size_t(i)]);
        painter.setPen(colour);
        painter.setBrush(colour);
        if (i == Luminance) {
            // Two points on the base line close the curve into an area that can be filled.
            points << QPoint(points[255].x(), base) << QPoint(plot.left + 5, base);
            painter.drawPolygon(points);
        } else {
            painter.drawPolyline(points);
        }
        // Without the colour curves the first histogram drawn is the only one.
        if (!(m_displayFlags & ShowColors))
            break;
    }
}

void KSPIPWndGadgetHistogram::DrawPixelInfo(QPainter& painter, const CRect& plot, int h) const {
    const QRect swatch(4, 4, h, h);
    painter.fillRect(swatch, QColorOf(m_pixelColor));
    Draw3dRect(painter, swatch, Qt::black, Qt::black);
    // QRect::right() is the last pixel inside, hence the extra 1 before the gap of 4.
    const CRect text{swatch.right() + 1 + 4, 4, RectWidth(m_rect) - 4, 4 + h};
    painter.fillRect(text.ToQRect(), QColorOf(m_bkColor));
    const QString values = TQFormat(u"R:%d G:%d B:%d", int(GetRValue(m_pixelColor)),
                                    int(GetGValue(m_pixelColor)), int(GetBValue(m_pixelColor)));
    CTQPaintManager::Instance().DrawText(&painter, CTQPaintManager::FontNormal, text, values,
                                         m_textColor, DT_SINGLELINE | DT_VCENTER);
    // m_marker is in view coordinates, while this painter works relative to the panel.
    const int x = m_marker - m_rect.left;
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(x, plot.top, x, plot.bottom - 4 - 1);
}

// Whatever Compose reads must be reflected here, or Draw would go on showing an old panel. The
// position is left out because the panel is composed relative to its own corner.
KSPIPWndGadgetHistogram::SLook KSPIPWndGadgetHistogram::Look() const {
    return {m_counted,
            m_hover,
            m_displayFlags,
            m_marker,
            m_pixelColor,
            RectWidth(m_rect),
            RectHeight(m_rect),
            m_view && m_view->PIP() && m_view->PIP()->HasImage(),
            {m_colors[0], m_colors[1], m_colors[2], m_colors[3], m_plotFrameColor, m_bkColor,
             m_textColor}};
}

// Uses m_view without a test; Draw checks it first.
QImage KSPIPWndGadgetHistogram::Compose() const {
    const int w = RectWidth(m_rect), hh = RectHeight(m_rect);
    const int h = LineHeight();
    const CRect plot{m_plot.left - m_rect.left, m_plot.top - m_rect.top,
                     m_plot.right - m_rect.left, m_plot.bottom - m_rect.top};
    QImage g(w, hh, QImage::Format_ARGB32);
    g.fill(QColorOf(m_bkColor));
    {
        // The painter must end before SetAlpha writes to the rows directly.
        QPainter p(&g);
        Draw3dRect(p, QRect(plot.left + 3, plot.top + 4, RectWidth(plot) - 6, RectHeight(plot) - 8),
                   QColorOf(m_plotFrameColor), QColorOf(m_plotFrameColor));
        if (m_view->PIP() && m_view->PIP()->HasImage())
            DrawCurves(p, plot);
        Draw3dRect(p, g.rect(), QColorOf(RGB(192, 192, 192)), QColorOf(RGB(128, 128, 128)));
        Draw3dRect(p, g.rect().adjusted(1, 1, -1, -1), Qt::black, Qt::black);
        if (m_marker != -1)
            DrawPixelInfo(p, plot, h);
    }
    // Half transparent until the mouse is over it; the swatch always shows its colour.
    SetAlpha(g, g.rect(), m_hover ? 255 : 200);
    // Has to follow the pass over the whole panel, which would otherwise overwrite it.
    if (m_marker != -1)
        SetAlpha(g, QRect(4, 4, h, h), 255);
    return g;
}

void KSPIPWndGadgetHistogram::Draw(QPainter* painter) {
    if (!IsVisible() || !painter || !m_view || RectWidth(m_rect) <= 0 || RectHeight(m_rect) <= 0)
        return;
    const SLook look = Look();
    if (m_composed.isNull() || !(look == m_composedLook)) {
        m_composed = Compose();
        m_composedLook = look;
    }
    painter->save();
    // Applies to the shadow alone; restore() brings the opacity back before the panel is drawn.
    painter->setOpacity(192 / 255.0);
    painter->drawImage(m_rect.left, m_rect.top,
                       Shadow(RectWidth(m_rect), RectHeight(m_rect), kShadowX, kShadowY));
    painter->restore();
    painter->drawImage(m_rect.left, m_rect.top, m_composed);
}
