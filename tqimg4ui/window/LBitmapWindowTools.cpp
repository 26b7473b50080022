/*
 * Turns mouse input into panning, zooming, region selection and a magnifying glass, and draws the
 * feedback for them. A left press starts a drag, moves update it and the release ends it; a
 * polygon instead gains a corner with each press and ends with a double click. The drag start and
 * the pointer are kept in viewport pixels, the outline in bitmap pixels, so the outline stays on
 * the picture when it scrolls. Changes to the region or its frame go through UpdateMarching, which
 * runs the timer just while a moving frame has a region to show.
 */
#include "LBitmapWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The side of one checkerboard square of the background pattern.
constexpr int kPatternSquare = 8;
// The largest zoom the zoom tool chooses, in percent.
constexpr int kMaxToolZoom = 4000;
// A zoom drag smaller than this many pixels each way counts as a click.
constexpr int kClickSlack = 4;

// The rectangle with both points as corners, both inside it.
QRect Spanning(const QPoint& a, const QPoint& b) {
    // QRect counts both corners, so x values 3 and 7 give a width of 5, and two equal points give
    // one pixel. The smaller coordinates must come first, or the rectangle would be invalid.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Rounds down below zero as well, for a positive divisor: -1 by 4 gives -1, where plain division
// gives 0 and would put a point left of the picture into column 0.
int FloorDiv(int64_t value, int64_t divisor) {
    return int(value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor));
}

} // namespace

void LBitmapWindow::SetToolType(int type) {
    m_toolType = type;
    // An unfinished drag is dropped, so its points can't pass into the new tool's first gesture.
    m_dragging = false;
    m_outline.clear();
    viewport()->update();
}

void LBitmapWindow::SetRgnFrameType(int type) {
    m_rgnFrame = type;
    UpdateMarching();
    viewport()->update();
}

void LBitmapWindow::UpdateMarching() {
    const bool run = HasRgn() && m_rgnFrame == RgnFrameMoving;
    // Starting a running timer would restart its interval, and frequent calls could then hold the
    // outline still.
    if (run && !m_marching.isActive())
        m_marching.start();
    else if (!run)
        m_marching.stop();
}

void LBitmapWindow::EnablePatternDrawing(bool enable) {
    m_patternDrawing = enable;
    viewport()->update();
}

void LBitmapWindow::SetPatternStyle(int style) {
    m_patternStyle = style;
    viewport()->update();
}

void LBitmapWindow::SetPatternColors(const QColor& back, const QColor& fore) {
    m_patternBack = back;
    m_patternFore = fore;
    // PaintBackground draws the tile again, in the new colours, when it finds it null.
    m_patternTile = QImage();
    viewport()->update();
}

int LBitmapWindow::SetRgn(const LBitmapRgn& rgn) {
    const int code = m_bitmap.SetRgn(rgn);
    UpdateMarching();
    viewport()->update();
    return code;
}

int LBitmapWindow::XorRgnRect(const QRect& rect) {
    const int code = m_bitmap.XorRgnRect(rect);
    UpdateMarching();
    viewport()->update();
    return code;
}

void LBitmapWindow::FreeRgn() {
    m_bitmap.FreeRgn();
    UpdateMarching();
    viewport()->update();
}

// Both error returns come before setImage, so a failure leaves the clipboard's content as it was.
int LBitmapWindow::CopyRgnToClipboard() {
    QImage floater;
    if (int code = m_bitmap.GetFloater(floater); code != LBase::Success)
        return code;
    if (!QGuiApplication::clipboard())
        return LBase::Report(LBase::ErrorNotSupported);
    QGuiApplication::clipboard()->setImage(floater);
    return LBase::Success;
}

// Points beside the picture give coordinates below zero or past the last pixel, which lets a drag
// leave the picture. With 400 columns shown 800 wide from x = -100, viewport x 50 is offset 150
// and so column 75. With nothing shown the result is (0, 0).
QPoint LBitmapWindow::ViewportToBitmapUnclamped(const QPoint& point) const {
    const QRect shown = DisplayRect();
    if (shown.isEmpty())
        return {};
    return {FloorDiv(int64_t(point.x() - shown.left()) * m_bitmap.GetWidth(), shown.width()),
            FloorDiv(int64_t(point.y() - shown.top()) * m_bitmap.GetHeight(), shown.height())};
}

bool LBitmapWindow::ViewportToBitmap(const QPoint& point, QPoint& pixel) const {
    if (!DisplayRect().contains(point))
        return false;
    // Written only once the point is known to lie on the picture; before that the caller's value
    // stays.
    pixel = ViewportToBitmapUnclamped(point);
    return QRect(0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight()).contains(pixel);
}

int LBitmapWindow::DrawnPercent() const {
    if (!m_bitmap.IsAllocated())
        return 100;
    if (m_zoom != 0)
        return m_zoom;
    // When fitting, m_zoom is 0 and says nothing about the size, so the percentage is measured:
    // 2000 columns drawn 500 wide give 25.
    return std::max(1, int(std::lround(DisplayRect().width() * 100.0 / m_bitmap.GetWidth())));
}

QTransform LBitmapWindow::BitmapToViewport() const {
    const QRect shown = DisplayRect();
    if (shown.isEmpty())
        return {};
    // The scale applies to a point first and the shift after it. It uses the rounded displayed
    // size, not the zoom, so it agrees with ViewportToBitmapUnclamped.
    return QTransform::fromTranslate(shown.left(), shown.top())
        .scale(double(shown.width()) / m_bitmap.GetWidth(), double(shown.height()) / m_bitmap.GetHeight());
}

void LBitmapWindow::CentreOn(const QPoint& point) {
    if (!m_centerOnZoom || !m_bitmap.IsAllocated())
        return;
    const QSize shown = DisplaySize();
    const QSize area = viewport()->size();
    // Pixel 300 of 400, shown 1600 wide, lies at 1200; in a viewport 500 wide the scroll position
    // becomes 950. The scroll bars clamp positions near the edges.
    const int x = int(int64_t(point.x()) * shown.width() / m_bitmap.GetWidth()) - area.width() / 2;
    const int y = int(int64_t(point.y()) * shown.height() / m_bitmap.GetHeight()) - area.height() / 2;
    SetScrollPosition({x, y});
}

void LBitmapWindow::OnToolZoom(int percent, const QPoint& centre, bool) {
    // The zoom has to come first, since CentreOn needs the new displayed size and the renewed
    // scroll ranges.
    SetZoom(percent);
    CentreOn(centre);
}

void LBitmapWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bitmap.IsAllocated() || m_toolType == ToolNone) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_pointer = at;
    // Later presses of a polygon add corners. Its first press finds no drag and goes on to start
    // one below.
    if (m_toolType == ToolRegion && m_rgnType == RgnPolygon && m_dragging) {
        m_outline << ViewportToBitmapUnclamped(at);
        viewport()->update();
        return;
    }
    if (m_toolType != ToolPan && m_toolType != ToolZoomRect && m_toolType != ToolRegion &&
        m_toolType != ToolMagGlass)
        return;
    m_dragging = true;
    m_dragStart = at;
    // Panning measures from the scroll position at the press, so it is stored before anything
    // moves.
    m_dragScroll = GetScrollPosition();
    m_outline = QPolygon{ViewportToBitmapUnclamped(at)};
    viewport()->update();
}

void LBitmapWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    m_pointer = at;
    if (!m_dragging) {
        QAbstractScrollArea::mouseMoveEvent(event);
        if (m_toolType == ToolRegion && m_rgnType == RgnPolygon)
            viewport()->update();
        return;
    }
    if (m_toolType == ToolPan) {
        // Taken from the press and not from the last move, so clamping at an edge adds up no
        // error. Scrolled to 200 and dragged from x 100 to 130, the position becomes 170 and the
        // picture follows the pointer.
        SetScrollPosition(m_dragScroll - (at - m_dragStart));
        return;
    }
    if (m_toolType == ToolRegion && m_rgnType == RgnFreehand) {
        const QPoint pixel = ViewportToBitmapUnclamped(at);
        // At a high zoom many moves fall on one bitmap pixel, and repeated points would only
        // lengthen the outline.
        if (m_outline.isEmpty() || m_outline.last() != pixel)
            m_outline << pixel;
    }
    viewport()->update();
}

void LBitmapWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_pointer = at;
    switch (m_toolType) {
    case ToolZoomRect:
        m_dragging = false;
        EndZoomRect(at, event->modifiers() & Qt::ControlModifier);
        break;
    case ToolRegion:
        // A polygon stays in its drag after the release, so that the next press adds a corner.
        if (m_rgnType != RgnPolygon)
            EndRgn();
        break;
    default:
        m_dragging = false;
        break;
    }
    viewport()->update();
}

void LBitmapWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging && m_toolType == ToolRegion &&
        m_rgnType == RgnPolygon) {
        // The first press of the double click has already added its corner, so none is added here.
        // The release that follows finds no drag and goes to the base class.
        EndRgn();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

// A click doubles the zoom, Control halves it, and a drag enlarges the dragged area to fill the
// window. The centre is converted to bitmap pixels before OnToolZoom, because the zoom changes
// that mapping.
void LBitmapWindow::EndZoomRect(const QPoint& end, bool zoomOut) {
    const QRect dragged = Spanning(m_dragStart, end);
    const int shown = DrawnPercent();
    int percent = shown * 2;
    QPoint centre = ViewportToBitmapUnclamped(end);
    if (zoomOut) {
        percent = shown / 2;
    } else if (dragged.width() >= kClickSlack || dragged.height() >= kClickSlack) {
        const QSize area = viewport()->size();
        // The smaller ratio keeps the whole dragged area in view: 200 x 100 dragged in an 800 x
        // 600 viewport takes min(4, 6), so 100 percent becomes 400.
        const double scale = std::min(double(area.width()) / std::max(1, dragged.width()),
                                      double(area.height()) / std::max(1, dragged.height()));
        percent = int(shown * scale);
        centre = ViewportToBitmapUnclamped(dragged.center());
    }
    // The lower bound of 1 matters: halving 1 percent gives 0, which SetZoom would take as fitting
    // to the window.
    OnToolZoom(std::clamp(percent, 1, kMaxToolZoom), centre, zoomOut);
}

void LBitmapWindow::EndRgn() {
    m_dragging = false;
    const QSize size(m_bitmap.GetWidth(), m_bitmap.GetHeight());
    LBitmapRgn rgn;
    // Stays an error for a region type not handled below, so the present region is kept, as it is
    // when a shape fails.
    int code = LBase::ErrorInvalidParameter;
    if (m_rgnType == RgnRect || m_rgnType == RgnEllipse) {
        // Both corner pixels belong to the shape.
        const QRect box = Spanning(ViewportToBitmapUnclamped(m_dragStart), ViewportToBitmapUnclamped(m_pointer));
        code = m_rgnType == RgnRect ? rgn.SetRect(size, box) : rgn.SetEllipse(size, box);
    } else if (m_rgnType == RgnPolygon || m_rgnType == RgnFreehand) {
        code = rgn.SetPolygon(size, m_outline,
                              m_rgnType == RgnPolygon ? LBitmapRgn::ShapePolygon : LBitmapRgn::ShapeFreehand);
    }
    m_outline.clear();
    if (code == LBase::Success)
        SetRgn(rgn);
    viewport()->update();
}

void LBitmapWindow::PaintBackground(QPainter& painter, const QRect& image) {
    const QRect area = viewport()->rect();
    if (!m_patternDrawing || m_patternStyle != PatternChecker) {
        painter.fillRect(area, m_background);
        return;
    }
    // The tile is made once and kept until the colours change. It holds two by two squares, with
    // the fore colour at the upper right and lower left, so repeating it gives the checkerboard.
    if (m_patternTile.isNull()) {
        m_patternTile = QImage(2 * kPatternSquare, 2 * kPatternSquare, QImage::Format_RGB32);
        m_patternTile.fill(m_patternBack);
        QPainter tile(&m_patternTile);
        tile.fillRect(kPatternSquare, 0, kPatternSquare, kPatternSquare, m_patternFore);
        tile.fillRect(0, kPatternSquare, kPatternSquare, kPatternSquare, m_patternFore);
    }
    // Only where the bitmap leaves the window uncovered; it hides the rest.
    const QRegion uncovered = QRegion(area) - QRegion(image & area);
    for (const QRect& part : uncovered)
        painter.fillRect(part, QBrush(m_patternTile));
}

void LBitmapWindow::PaintTool(QPainter& painter) {
    if (const QRect shown = DisplayRect(); HasRgn() && m_rgnFrame == RgnFrameMoving && !shown.isEmpty()) {
        // Scrolling and dash steps change neither path nor size, so they reuse the outline made
        // before.
        if (!m_shownOutline.IsOf(GetRgn().Path(), shown.size()))
            m_shownOutline.Make(GetRgn().Path(), m_bitmap.Image().size(), shown.size());
        m_shownOutline.Paint(painter, shown.topLeft(), viewport()->rect(), m_dashOffset);
    }
    if (!m_dragging && !(m_toolType == ToolRegion && m_rgnType == RgnPolygon && !m_outline.isEmpty()))
        return;
    // The pen and brush set below must not reach OnPainted, which gets the same painter.
    painter.save();
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const QRect dragged = Spanning(m_dragStart, m_pointer);
    if (m_toolType == ToolZoomRect || (m_toolType == ToolRegion && m_rgnType == RgnRect)) {
        painter.drawRect(dragged);
    } else if (m_toolType == ToolRegion && m_rgnType == RgnEllipse) {
        painter.drawEllipse(dragged);
    } else if (m_toolType == ToolRegion) {
        // The outline is mapped at each paint and so follows scrolling. A polygon also gets a line
        // to the pointer, as a preview of its next corner.
        QPolygonF shown = BitmapToViewport().map(QPolygonF(m_outline));
        if (m_rgnType == RgnPolygon)
            shown << QPointF(m_pointer);
        painter.drawPolyline(shown);
    } else if (m_toolType == ToolMagGlass) {
        PaintMagGlass(painter);
    }
    painter.restore();
}

void LBitmapWindow::PaintMagGlass(QPainter& painter) {
    const int width = std::max(1, int(m_magGlass.Width));
    const int height = std::max(1, int(m_magGlass.Height));
    const double zoom = std::max(1, int(m_magGlass.Zoom)) / 100.0;
    const QPoint centre = ViewportToBitmapUnclamped(m_pointer);
    // Magnification counts from bitmap pixels, not from the window's zoom: a lens 200 wide at 400
    // percent takes 50 columns around the pointer.
    const QRectF source(centre.x() - width / zoom / 2, centre.y() - height / zoom / 2, width / zoom,
                        height / zoom);
    const QRect lens(m_pointer.x() - width / 2, m_pointer.y() - height / 2, width, height);
    // Near an edge the source reaches past the bitmap, and that part of the lens shows this fill.
    painter.fillRect(lens, m_background);
    painter.drawImage(QRectF(lens), m_bitmap.Image(), source);
    painter.setPen(QPen(Qt::black, 1));
    // A rectangle drawn with a one-pixel pen reaches one pixel further right and down, so it is
    // shrunk to stay on the lens.
    painter.drawRect(lens.adjusted(0, 0, -1, -1));
}
