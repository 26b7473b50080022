/*
 * Draws a small picture of the whole image with a frame around the part now visible, and turns
 * clicks and drags on it into scroll requests. A press starts the drag, and each move goes through
 * ScrollToPoint, which sends the wanted position to the view and does not scroll by itself.
 * Thumbnail keeps the scaled image until its size or the view's serial changes. Draw adds the
 * frames to a copy of it each time, because hover and scroll position change more often.
 */
#include "KSPIPWndGadgetNavigator.h"

#include "KSGUIKeyboard.h"
#include "KSPIPWnd.h"
#include "KSPIPWndDisplayCopy.h"
#include "KSPIPWndMath.h"
#include "TQGUIWinDefs.h"

#include <QPainter>
#include <algorithm>

namespace {

// Adds 0.5 and truncates, as the navigator's arithmetic rounds.
int Round(double value) {
    // Halves go up, so 2.5 becomes 3.
    return KSPIPWndMath::Trunc(value + 0.5);
}

void FrameRect(QPainter& painter, const QRect& r, const QColor& colour) {
    KSPIPWndGadget::Draw3dRect(painter, r, colour, colour);
}

} // namespace

KSPIPWndGadgetNavigator::KSPIPWndGadgetNavigator(KSPIPWnd* view, uint32_t id)
    : KSPIPWndGadget(view, id) {}

// Adds a strip on the right and below that counts for hit tests as well as repaints.
CRect KSPIPWndGadgetNavigator::GetRect() const {
    return {m_rect.left, m_rect.top, m_rect.right + 14, m_rect.bottom + 16};
}

void KSPIPWndGadgetNavigator::SetPosition(int x, int y) {
    m_rect = {x, y, x + RectWidth(m_rect), y + RectHeight(m_rect)};
}

void KSPIPWndGadgetNavigator::SetSize(int cx, int cy) {
    // The view's aspect rule gives 0 for a very wide or very tall image.
    m_rect.right = m_rect.left + std::max(1, cx);
    m_rect.bottom = m_rect.top + std::max(1, cy);
}

void KSPIPWndGadgetNavigator::Invalidate(bool now) {
    if (!m_view)
        return;
    // repaint() paints before it returns, while update() queues the area and lets Qt merge
    // requests.
    if (now)
        m_view->viewport()->repaint(GetRect().ToQRect());
    else
        m_view->viewport()->update(GetRect().ToQRect());
}

void KSPIPWndGadgetNavigator::OnMouseEnter(int, int) {
    Invalidate(true);
}

void KSPIPWndGadgetNavigator::OnMouseLeave() {
    Invalidate(true);
}

void KSPIPWndGadgetNavigator::OnMouseMove(int x, int y) {
    if (m_dragging)
        ScrollToPoint(x, y);
}

// Scrolls on the press itself, so a plain click jumps there without any move.
void KSPIPWndGadgetNavigator::OnLButtonDown(uintptr_t, int x, int y) {
    m_dragging = true;
    ScrollToPoint(x, y);
}

void KSPIPWndGadgetNavigator::OnLButtonUp(uintptr_t, int, int) {
    m_dragging = false;
}

void KSPIPWndGadgetNavigator::OnTick() {
    // The base tick keeps the hover state current and must still run in this override.
    KSPIPWndGadget::OnTick();
    // A button released outside the view never reaches the gadget.
    if (m_dragging && !KSGUIKeyboard::MouseLBtnDown()) {
        m_dragging = false;
        Invalidate(false);
    }
}

void KSPIPWndGadgetNavigator::ScrollToPoint(int x, int y) {
    if (!m_view || !m_view->PIP())
        return;
    // The position is cut to whole percent: 51 pixels into a width of 200 is 25.
    const int px = (x - m_rect.left) * 100 / RectWidth(m_rect);
    const int py = (y - m_rect.top) * 100 / RectHeight(m_rect);
    const double s = m_view->GetScale();
    // An image 4000 wide at scale 0.5 is 2000 pixels, so 25 percent gives 500.
    const int vx = KSPIPWndMath::Trunc(s * m_view->PIP()->Width() * px / 100 + 0.5);
    const int vy = KSPIPWndMath::Trunc(s * m_view->PIP()->Height() * py / 100 + 0.5);
    CRect view;
    m_view->GetImageRect(view);
    SGadgetMsg msg;
    msg.Code = kCodeScroll;
    // Centres the visible area on the point: 500 with an area 300 wide gives 350. Near the left or
    // top edge the result would be negative and becomes 0.
    msg.X = std::max(0, vx - RectWidth(view) / 2);
    msg.Y = std::max(0, vy - RectHeight(view) / 2);
    SendToView(msg);
}

// Needs an image with pixels, which Draw has checked, since its width and height are divisors
// here. The reference is to the cached picture, so callers must paint on a copy.
const QImage& KSPIPWndGadgetNavigator::Thumbnail(KSPIP& image, int tw, int th) {
    const uint64_t serial = m_view->ShownSerial();
    if (m_thumbnail.size() == QSize(tw, th) && serial == m_thumbnailSerial)
        return m_thumbnail;
    m_thumbnail = QImage(tw, th, QImage::Format_RGB32);
    m_thumbnail.fill(Qt::black);
    m_thumbnailSerial = serial;
    ++m_thumbnailBuilds;
    // Averaged as the view's own copy is; the copy and its halved levels go with this call.
    const double zoom = std::min(double(tw) / image.Width(), double(th) / image.Height());
    QPainter painter(&m_thumbnail);
    KSPIPWndDisplayCopy copy;
    copy.Paint(painter, image, serial, zoom, {0, 0, tw, th}, {0, 0, image.Width(), image.Height()},
               Qt::black);
    return m_thumbnail;
}

// The result is in thumbnail pixels. With a thumbnail 200 wide, an image 4000 wide, origin 1000
// and 800 visible pixels at scale 0.5, 1600 columns are visible and the frame runs from 50 to 130.
// Right and bottom stop at the last thumbnail pixel.
CRect KSPIPWndGadgetNavigator::VisiblePart() const {
    CRect view;
    m_view->GetImageRect(view);
    const double s = m_view->GetScale();
    const int vw = Round(RectWidth(view) / s), vh = Round(RectHeight(view) / s);
    const double w1 = std::max(1, m_view->PIP()->Width());
    const double h1 = std::max(1, m_view->PIP()->Height());
    const double tw = RectWidth(m_rect), th = RectHeight(m_rect);
    const CPoint& origin = m_view->RenderOrigin();
    const int left = Round(origin.x * tw / w1), top = Round(origin.y * th / h1);
    return {left, top, Round(std::min(tw - 1, left + vw * tw / w1)),
            Round(std::min(th - 1, top + vh * th / h1))};
}

void KSPIPWndGadgetNavigator::Draw(QPainter* painter) {
    if (!IsVisible() || !painter || !m_view || !m_view->PIP())
        return;
    KSPIP& image = *m_view->PIP();
    int tw = RectWidth(m_rect), th = RectHeight(m_rect);
    if (image.HasImage()) {
        // An image smaller than the gadget is not enlarged.
        tw = std::min(tw, image.Width());
        th = std::min(th, image.Height());
    }
    if (tw <= 0 || th <= 0)
        return;
    // Copying a QImage shares its pixels until one side is painted on, so the frames below never
    // reach the cached thumbnail.
    QImage small = image.HasImage() ? Thumbnail(image, tw, th) : QImage(tw, th, QImage::Format_RGB32);
    if (!image.HasImage())
        small.fill(Qt::black);
    {
        QPainter p(&small);
        FrameRect(p, QRect(0, 0, tw, th), m_hover ? QColor(128, 0, 0) : QColor(Qt::black));
        if (image.HasImage())
            FrameRect(p, VisiblePart().ToQRect(), QColorOf(m_viewRectColor));
    }
    painter->save();
    if (m_hover && m_shadow)
        painter->drawImage(m_rect.left, m_rect.top,
                           Shadow(RectWidth(m_rect), RectHeight(m_rect), kShadowX, kShadowY));
    // About 38 percent opaque until the mouse is over it.
    painter->setOpacity(m_hover ? 1.0 : 96 / 255.0);
    painter->drawImage(m_rect.left, m_rect.top, small);
    // The outer border is drawn at full opacity in both states.
    painter->setOpacity(1.0);
    const QRect around(m_rect.left - 1, m_rect.top - 1, tw + 2, th + 2);
    if (m_hover)
        Draw3dRect(*painter, around, QColor(192, 0, 0), QColor(128, 0, 0));
    else
        Draw3dRect(*painter, around, QColorOf(m_frameLight), QColorOf(m_frameDark));
    painter->restore();
}
