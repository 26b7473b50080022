/*
 * Lets the user shape a crop frame over the image view and paints it there. The frame is four
 * corners in image pixels, clockwise from the top left, which ToView turns into view pixels.
 * FilterMessage leads the mouse input through BeginDrag, UpdateDrag and EndDrag. During a drag
 * m_frame stays as it was, and m_dragFrame holds the changed corners until EndDrag copies them
 * back. Code that changes a frame must then call RecomputeHandles, as hit tests and painting read
 * the stored handles.
 */
#include "KSPIPWndCrop.h"

#include "KSPIPWnd.h"
#include "KSPIPWndMath.h"
#include "KSRPOpCrop.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

int32_t Trunc(double value) {
    return KSPIPWndMath::Trunc(value);
}

bool Contains(const CRect& r, const CPoint& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The cursor over each handle, then over the inside.
constexpr Qt::CursorShape kCursors[10] = {
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::ArrowCursor,     Qt::SizeAllCursor};

// A scaling by (a, b) about A, as the corner handles and edges drag the frame.
CPoint Scaled(const CPoint& p, const CPoint& a, double fx, double fy) {
    // A factor is the relative change: 0 leaves the axis alone, and 0.25 takes a point 100 from
    // the anchor to 125.
    return {Trunc(a.x + (1 + fx) * (p.x - a.x)), Trunc(a.y + (1 + fy) * (p.y - a.y))};
}

CRect Bounds(const KSPIPWndCrop::Corners& frame) {
    CRect r{frame[0].x, frame[0].y, frame[0].x, frame[0].y};
    for (const CPoint& p : frame) {
        r.left = std::min(r.left, p.x), r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y), r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

} // namespace

KSPIPWndCrop::KSPIPWndCrop(KSPIPWnd* view, KSRPOpCrop* operation)
    : m_view(view), m_operation(operation) {
    const QFontMetrics* metrics = CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal);
    m_handleSize = std::max(10, metrics ? metrics->height() / 2 : 0);
    if (m_handleSize % 2 == 0)
        ++m_handleSize;
    ResetFrame();
}

void KSPIPWndCrop::ResetFrame() {
    const KSPIP* image = m_view->PIP();
    int32_t w = image->Width(), h = image->Height();
    // With a locked ratio the frame is the largest of that shape from the top left corner: in a
    // 400 x 300 image, 2:1 gives 400 x 200 and 1:1 gives 300 x 300.
    if (m_operation && m_operation->m_aspectConstraint != 0) {
        const double ratio = double(m_operation->m_aspectWidth) / std::max(1, m_operation->m_aspectHeight);
        if (ratio > 0 && w / ratio <= h)
            h = Trunc(w / ratio);
        else
            w = Trunc(h * ratio);
    }
    m_frame = {CPoint{0, 0}, CPoint{w, 0}, CPoint{w, h}, CPoint{0, h}};
    RecomputeHandles();
    m_view->viewport()->update();
}

void KSPIPWndCrop::DropOverlay() {
    m_overlayZoom = 0;
    m_overlayOrigin = {-1, -1};
    m_overlay = QImage();
}

CPoint KSPIPWndCrop::ToView(const CPoint& p) const {
    const double z = m_view->GetScale();
    const CRect& render = m_view->RenderRect();
    const CRect& source = m_view->SourceRect();
    return {Trunc(z * (p.x - source.left)) + render.left, Trunc(z * (p.y - source.top)) + render.top};
}

// Even handles are the corners and odd ones the middles of the edges that follow them, so handle 1
// is the top edge and 7 the left. kCursors and the cases in UpdateDrag rely on this numbering.
void KSPIPWndCrop::RecomputeHandles() {
    // A drag keeps the cached shade, which spares a rebuild on each mouse move; EndDrag drops it.
    if (!m_dragging)
        DropOverlay();
    const Corners& f = m_dragging ? m_dragFrame : m_frame;
    auto middle = [](const CPoint& a, const CPoint& b) { return CPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    for (int i = 0; i < 4; ++i) {
        m_handles[2 * i] = f[i];
        m_handles[2 * i + 1] = middle(f[i], f[(i + 1) % 4]);
    }
    // The distance is in image pixels, so at zoom 0.5 this handle is only 16 view pixels from the
    // corner.
    m_handles[8] = {f[2].x - 32, f[2].y - 32};
}

// Handles keep their size in view pixels at any zoom. With m_handleSize 11, h is 5 and the
// rectangle runs from c - 4 up to but not including c + 5: nine pixels with c in the middle.
CRect KSPIPWndCrop::HandleRect(int index) const {
    const CPoint c = ToView(m_handles[index]);
    if (index == HitOrientation)
        return {c.x - 11, c.y - 11, c.x + 12, c.y + 12};
    const int32_t h = m_handleSize / 2;
    return {c.x - h + 1, c.y - h + 1, c.x + h, c.y + h};
}

// Goes back from view to image pixels without rounding, then tests each edge by the sign of a
// cross product. For clockwise corners the inner side is positive: for an edge from (0, 0) to
// (100, 0), y = 20 gives 2000 and y = -5 gives -500. A point on an edge gives 0 and counts as
// inside.
bool KSPIPWndCrop::Inside(const CPoint& point) const {
    const double z = m_view->GetScale();
    const CRect& render = m_view->RenderRect();
    const CRect& source = m_view->SourceRect();
    const double x = (point.x - render.left) / z + source.left;
    const double y = (point.y - render.top) / z + source.top;
    for (int i = 0; i < 4; ++i) {
        const CPoint& a = m_frame[i];
        const CPoint& b = m_frame[(i + 1) % 4];
        if (double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x) < 0)
            return false;
    }
    return true;
}

// Handles come before the inside because they overlap it; where handles overlap each other, as on
// a tiny frame, the lowest index wins.
int32_t KSPIPWndCrop::HitTest(const CPoint& point) const {
    for (int i = 0; i < 9; ++i)
        if (Contains(HandleRect(i), point))
            return i;
    return Inside(point) ? HitInside : HitNothing;
}

bool KSPIPWndCrop::SetCursorForMouse(const CPoint& point) {
    if (m_dragging)
        return false;
    const int32_t hit = HitTest(point);
    if (hit == HitNothing)
        return false;
    m_view->viewport()->setCursor(kCursors[hit]);
    return true;
}

// True means the message is used up here. msg.pt is a screen position and must be mapped to the
// viewport first.
bool KSPIPWndCrop::FilterMessage(const MSG& msg) {
    QWidget* viewport = m_view->viewport();
    const CPoint point = CPoint::FromQPoint(viewport->mapFromGlobal(QPoint(msg.pt.x, msg.pt.y)));
    switch (msg.message) {
    case WM_MOUSEMOVE:
        if (m_dragging) {
            UpdateDrag(point);
            return true;
        }
        if (viewport->rect().contains(point.x, point.y))
            SetCursorForMouse(point);
        return false;
    case WM_LBUTTONDOWN: {
        const int32_t hit = HitTest(point);
        if (hit == HitNothing)
            return false;
        if (hit == HitOrientation)
            Turn();
        else
            BeginDrag(hit, point);
        return true;
    }
    // Leaving the window ends a drag just as releasing the button does, and keeps the frame
    // reached so far.
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
        if (!m_dragging)
            return false;
        EndDrag();
        return true;
    case WM_LBUTTONDBLCLK:
        if (HitTest(point) != HitInside)
            return false;
        m_view->EndCrop(true);
        return true;
    default: return false;
    }
}

// Swaps width and height with the top left corner fixed: 200 x 100 becomes 100 x 200. Both lengths
// are read first, since the first assignment already overwrites the old width.
void KSPIPWndCrop::Turn() {
    const int32_t width = m_frame[1].x - m_frame[0].x;
    const int32_t height = m_frame[2].y - m_frame[1].y;
    m_frame[1].x = m_frame[2].x = m_frame[0].x + height;
    m_frame[2].y = m_frame[3].y = m_frame[1].y + width;
    RecomputeHandles();
    DropOverlay();
    m_view->viewport()->update();
}

// The flag and m_dragFrame must be set before RecomputeHandles, which picks the frame by the flag.
// The grab keeps mouse moves coming when the pointer is outside the viewport.
void KSPIPWndCrop::BeginDrag(int32_t hit, const CPoint& point) {
    m_hit = hit;
    m_dragging = true;
    m_dragFrame = m_frame;
    RecomputeHandles();
    m_dragStart = point;
    m_view->viewport()->grabMouse();
    m_view->viewport()->update();
}

// m_frame has to take the result before RecomputeHandles, which reads m_frame again once the flag
// is off; otherwise the handles would jump back to the old frame.
void KSPIPWndCrop::EndDrag() {
    m_dragging = false;
    m_view->viewport()->releaseMouse();
    m_frame = m_dragFrame;
    RecomputeHandles();
    DropOverlay();
    m_view->viewport()->update();
}

// Works from the untouched m_frame and the whole distance since the button went down, so rounding
// does not add up from move to move.
void KSPIPWndCrop::UpdateDrag(const CPoint& point) {
    const double z = m_view->GetScale();
    const double dx = (point.x - m_dragStart.x) / z, dy = (point.y - m_dragStart.y) / z;
    const Corners& f = m_frame;
    // A frame without width or height (an empty image, an edge dragged onto the one
    // opposite) counts as one pixel, so the factors stay finite.
    auto side = [](int32_t length) { return length == 0 ? 1 : length; };
    const double fx = dx / side(f[1].x - f[0].x), fy = dy / side(f[2].y - f[1].y);
    Corners& d = m_dragFrame;
    auto all = [&](int about, double a, double b) {
        const CPoint anchor = f[about];
        for (int i = 0; i < 4; ++i)
            d[i] = Scaled(f[i], anchor, a, b);
    };
    auto two = [&](int first, int firstAbout, int second, int secondAbout, double a, double b) {
        d = f;
        d[first] = Scaled(f[first], f[firstAbout], a, b);
        d[second] = Scaled(f[second], f[secondAbout], a, b);
    };
    const bool locked = m_operation && m_operation->m_aspectConstraint != 0;
    // The anchor lies opposite the dragged handle. Left and top handles negate the factor, because
    // moving them towards smaller coordinates enlarges the frame: with a height of 100, dragging
    // the top edge from 0 by dy = -25 gives fy = -0.25 and a new top of 100 - 1.25 * 100 = -25. A
    // locked ratio uses one factor for both axes, so an edge handle then scales the whole frame.
    switch (m_hit) {
    case 0: locked ? all(2, -fx, -fx) : all(2, -fx, -fy); break;
    case 1: locked ? all(3, -fy, -fy) : two(0, 3, 1, 2, 0, -fy); break;
    case 2: locked ? all(3, fx, fx) : all(3, fx, -fy); break;
    case 3: locked ? all(3, fx, fx) : two(1, 0, 2, 3, fx, 0); break;
    case 4: locked ? all(0, fy, fy) : all(0, fx, fy); break;
    case 5: locked ? all(0, fy, fy) : two(2, 1, 3, 0, 0, fy); break;
    case 6: locked ? all(1, fy, fy) : all(1, -fx, fy); break;
    case 7: locked ? all(1, -fx, -fx) : two(0, 1, 3, 2, -fx, 0); break;
    case HitInside: MoveFrame(dx, dy); break;
    default: break;
    }
    RecomputeHandles();
    m_view->viewport()->update();
}

void KSPIPWndCrop::MoveFrame(double dx, double dy) {
    const Corners& f = m_frame;
    const double z = m_view->GetScale();
    const CRect& render = m_view->RenderRect();
    const CRect& source = m_view->SourceRect();
    // The frame stays in the visible part of the image, its top left corner above all.
    const double right = source.left + RectWidth(render) / z;
    const double bottom = source.top + RectHeight(render) / z;
    dx = std::min(dx, right - std::max(f[1].x, f[2].x));
    dy = std::min(dy, bottom - std::max(f[1].y, f[2].y));
    // These limits keep the top left corner from going below 0 and come last, so they win when the
    // frame is larger than the visible part.
    dx = std::max(dx, double(-f[0].x));
    dy = std::max(dy, double(-f[0].y));
    for (int i = 0; i < 4; ++i)
        m_dragFrame[i] = {Trunc(f[i].x + dx), Trunc(f[i].y + dy)};
}

void KSPIPWndCrop::Paint(QPainter& painter) {
    const Corners& frame = m_dragging ? m_dragFrame : m_frame;
    PaintOverlay(painter, frame);
    PaintLines(painter, frame);
    PaintLabel(painter, frame);
    PaintHandles(painter);
}

void KSPIPWndCrop::PaintOverlay(QPainter& painter, const Corners& frame) {
    const CRect& render = m_view->RenderRect();
    if (IsRectEmpty(render))
        return;
    const KSPIPWnd::SConfig& config = m_view->Config();
    const QSize size(RectWidth(render), RectHeight(render));
    // The frame is not part of this check, so a changed frame shows in a cached shade only after
    // DropOverlay.
    if (m_overlay.isNull() || m_overlay.size() != size || m_overlayZoom != m_view->GetScale() ||
        m_overlayOrigin.x != m_view->RenderOrigin().x || m_overlayOrigin.y != m_view->RenderOrigin().y) {
        m_overlayZoom = m_view->GetScale();
        m_overlayOrigin = m_view->RenderOrigin();
        m_overlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_overlay.fill(Qt::transparent);
        // The render rectangle without the frame: an odd-even path of both.
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(0, 0, size.width(), size.height());
        QPolygon polygon;
        for (const CPoint& corner : frame) {
            const CPoint p = ToView(corner);
            polygon << QPoint(p.x - render.left, p.y - render.top);
        }
        outside.addPolygon(polygon);
        outside.closeSubpath();
        QPainter overlay(&m_overlay);
        overlay.fillPath(outside, QColorOf(config.CropOverlayColor));
        ++m_overlayBuilds;
    }
    painter.save();
    // The opacity is applied while drawing, so changing it needs no new overlay, unlike changing
    // the colour.
    painter.setOpacity(config.CropOverlayOpacity / 255.0);
    painter.drawImage(render.left, render.top, m_overlay);
    painter.restore();
}

void KSPIPWndCrop::PaintLines(QPainter& painter, const Corners& frame) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPolygon polygon;
    for (const CPoint& corner : frame) {
        const CPoint p = ToView(corner);
        polygon << QPoint(p.x, p.y);
    }
    painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::DotLine));
    painter.drawPolygon(polygon);
    const CRect box = Bounds(frame);
    const CPoint tl = ToView({box.left, box.top}), br = ToView({box.right, box.bottom});
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    // Each line is measured from its nearer side, so a remainder goes to the middle: from 100 to
    // 401 the lines are at 200 and 301.
    if (m_showThirds && m_operation && m_operation->m_frameAngle == 0) {
        const int32_t third = (br.x - tl.x) / 3, thirdY = (br.y - tl.y) / 3;
        painter.drawLine(tl.x + third, tl.y, tl.x + third, br.y);
        painter.drawLine(br.x - third, tl.y, br.x - third, br.y);
        painter.drawLine(tl.x, tl.y + thirdY, br.x, tl.y + thirdY);
        painter.drawLine(tl.x, br.y - thirdY, br.x, br.y - thirdY);
    }
    if (m_dragging) {
        const CRect& render = m_view->RenderRect();
        painter.drawLine(tl.x, render.top, tl.x, render.bottom);
        painter.drawLine(br.x, 0, br.x, render.bottom);
        painter.drawLine(0, tl.y, render.right, tl.y);
        painter.drawLine(0, br.y, render.right, br.y);
    }
    painter.restore();
}

// The numbers are image pixels, while the place of the text is in view pixels. Corners are pixel
// borders, so a full 400 x 300 image reads R:400 B:300.
void KSPIPWndCrop::PaintLabel(QPainter& painter, const Corners& frame) {
    const CRect box = Bounds(frame);
    const QString text = TQFormat(u"L:%d, T:%d, R:%d B:%d  %d x %d", box.left, box.top, box.right,
                                  box.bottom, RectWidth(box), RectHeight(box));
    const CPoint tl = ToView({box.left, box.top}), br = ToView({box.right, box.bottom});
    const CRect area{tl.x + 4, tl.y + 4, br.x - 4, br.y - 4};
    const CTQPaintManager& paint = CTQPaintManager::Instance();
    constexpr uint32_t kSingleLine = 0x20;
    // The black text one pixel down and right is a shadow under the white one, which keeps it
    // readable on light images.
    paint.DrawText(&painter, CTQPaintManager::FontNormal,
                   {area.left + 1, area.top + 1, area.right + 1, area.bottom + 1}, text,
                   RGB(0, 0, 0), kSingleLine);
    paint.DrawText(&painter, CTQPaintManager::FontNormal, area, text, RGB(255, 255, 255), kSingleLine);
}

void KSPIPWndCrop::PaintHandles(QPainter& painter) {
    const QColor light(220, 220, 220);
    auto edge = [&painter](const QRect& r) {
        // A raised edge: light top and left, dark bottom and right.
        painter.setPen(Qt::white);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        QRect r = HandleRect(i).ToQRect();
        if (i == HitOrientation)
            painter.fillRect(r, light);
        painter.setPen(light);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // The resize handles get their raised edge around the outline; the filled one has it on
        // its own border.
        if (i != HitOrientation)
            r.adjust(-1, -1, 1, 1);
        edge(r.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
