// Where the image lies in the view: fit, zoom, scrolling, scroll bars, gadget places and
// the views that follow this one.
#include "KSGUIKeyboard.h"
#include "KSPIPWnd.h"
#include "KSPIPWndCrop.h"
#include "KSPIPWndGadget.h"
#include "KSPIPWndLinkEvent.h"
#include "KSPIPWndMath.h"
#include "KSRenderPipeline.h"
#include "TQGUIWinDefs.h"
#include "TQMessageTranslator.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace {

// The steps must stay in ascending order, because ZoomIn and ZoomOut search them by bisection. The
// first and last values, 0.01 and 20, are also the limits tested there; changing one without the
// other could let a search run off the array.
constexpr std::array<double, 36> kZoomSteps = {
    0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.15, 0.2,
    0.25, 0.3,  0.35, 0.4,  0.5,  0.6,  0.8,  1.0,  1.2,  1.5, 2.0,  2.5,
    3.0,  3.5,  4.0,  5.0,  6.0,  8.0,  10.0, 12.0, 14.0, 16.0, 18.0, 20.0};

int32_t Trunc(double value) {
    return KSPIPWndMath::Trunc(value);
}

// A side of the image as a divisor.
int32_t Divisor(int32_t size) {
    // With no image a side is 0. Dividing by 1 instead keeps the ratios defined.
    return std::max(1, size);
}

} // namespace

// The status bar lies outside the viewport (its margin), so the viewport is the image area.
void KSPIPWnd::GetImageRect(CRect& rect) const {
    rect = CRect::FromQRect(viewport()->rect());
}

// The order matters: the status bar takes its margin first, then the scroll bars are shown or
// hidden, and both change the viewport that CalcRects measures. SetScaleMode gets the flags
// already in force and is called for its side effects on the bars and the render timer.
void KSPIPWnd::UpdateLayout() {
    if (m_statusBarHeight == 0)
        CalcStatusBar();
    PlaceStatusBar();
    SetScaleMode(m_scaleMode);
    CalcRects();
    LayoutGadgets(false);
    Repaint();
}

// Keeps m_origin, since CalcScrollBars gets false, so a change of mode does not lose the place in
// the image.
void KSPIPWnd::SetScaleMode(uint32_t flags) {
    m_scaleMode = flags;
    StartTimer(TimerRender, 500);
    CalcScrollBars(false);
    Repaint();
}

// Changes the ScaleFit bit and leaves the other flags alone. A view that follows another passes
// false for notifyLinked; otherwise two views linked to each other would keep answering.
void KSPIPWnd::InnerSetFitToWindow(bool fit, bool notifyLinked) {
    SetScaleMode(fit ? m_scaleMode | ScaleFit : m_scaleMode & ~uint32_t(ScaleFit));
    if (notifyLinked)
        UpdateLinkedWindows(LinkFit);
}

// Works out m_renderRect, the place in the viewport that is painted, and m_sourceRect, the part of
// the image shown there in image pixels. Both stay empty without an image. In fit mode m_zoom is a
// result of this method, otherwise it is an input.
void KSPIPWnd::CalcRects() {
    m_renderRect = {};
    m_sourceRect = {};
    if (m_pip->HasImage()) {
        CRect view;
        GetImageRect(view);
        const int32_t wv = RectWidth(view), hv = RectHeight(view);
        const int32_t w = m_pip->Width(), h = m_pip->Height();
        int32_t left = 0, top = 0, dw = 0, dh = 0;
        if (GetFitToWindow()) {
            dw = wv, dh = hv;
            // Without ScaleEnlarge the box is no larger than the image, so a 200 x 100 image in an
            // 800 x 500 view keeps its size and gets zoom 1.
            if (!(m_scaleMode & ScaleEnlarge))
                dw = std::min(dw, w), dh = std::min(dh, h);
            // Shrinks one side of the box to the image's proportions. A 2000 x 1000 image in 800 x
            // 500 would be 400 high at full width, so dh becomes 400 and the zoom 0.4. A 1000 x
            // 2000 image would be 1600 high, so the height stays 500 and dw becomes 250.
            if (MulDiv(dw, h, Divisor(w)) < dh)
                dh = std::max(0, MulDiv(dw, h, Divisor(w)));
            else
                dw = std::max(0, MulDiv(dh, w, Divisor(h)));
            // A view or an image without height would give zoom 0, which later divides.
            m_zoom = std::max(KSPIPWndMath::kMinZoom, dh / std::max(double(h), 1e-9));
            m_sourceRect = {0, 0, w, h};
        } else {
            // vw and vh are the image pixels that fit in the view. At zoom 2 a view 800 wide shows
            // 400; with an image 1000 wide and an origin of 700, ox is held at 600 and the source
            // runs from 600 to 1000. Only the local values are clamped, m_origin is not written.
            const int32_t vw = Trunc(wv / m_zoom + 0.5), vh = Trunc(hv / m_zoom + 0.5);
            const int32_t ox = std::max(0, std::min(std::max(0, m_origin.x), w - vw));
            const int32_t oy = std::max(0, std::min(std::max(0, m_origin.y), h - vh));
            // A zoomed image larger than the view fills it; a smaller one keeps its zoomed size.
            dw = m_zoom * w > wv ? wv : Trunc(m_zoom * w);
            dh = m_zoom * h > hv ? hv : Trunc(m_zoom * h);
            m_sourceRect = {std::min(w, ox), std::min(h, oy), std::min(w, ox) + std::min(w, vw),
                            std::min(h, oy) + std::min(h, vh)};
        }
        // Centres only the axis with room to spare: 250 in a view of 800 starts at 275. Without
        // the flag the picture sits in the top left corner.
        if (m_scaleMode & ScaleCentre) {
            left = wv > dw ? (wv - dw) / 2 : 0;
            top = hv > dh ? (hv - dh) / 2 : 0;
        }
        m_renderRect = {left, top, left + dw, top + dh};
    }
    // The gadgets depend on m_renderRect and m_zoom, so they are placed after both are known.
    if (m_created)
        LayoutGadgets(false);
}

// Turns a viewport point into an image pixel. Outside the picture it returns false and leaves p as
// it was; the right and bottom edges count as outside, and an empty m_renderRect contains no
// point.
bool KSPIPWnd::MouseCoordsToImageCoord(CPoint& p) const {
    const CRect& r = m_renderRect;
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
        return false;
    if (GetFitToWindow()) {
        // The whole image is visible in fit mode, so m_origin plays no part and the scale comes
        // from the drawn width.
        const double c = std::max(KSPIPWndMath::kMinZoom,
                                  double(RectWidth(r)) / Divisor(m_pip->Width()));
        p = {Trunc((p.x - r.left) / c + 0.5), Trunc((p.y - r.top) / c + 0.5)};
    } else {
        // At zoom 2 with an origin of 100, a point 50 pixels into the picture gives 25 + 100 =
        // 125.
        p = {Trunc((p.x - r.left) / m_zoom + m_origin.x + 0.5),
             Trunc((p.y - r.top) / m_zoom + m_origin.y + 0.5)};
    }
    return true;
}

// x and y are positions in zoomed pixels, the unit of the scroll bars, while m_origin is kept in
// image pixels. A negative value leaves that axis alone.
void KSPIPWnd::ScrollPos(int x, int y, bool notify, bool linked) {
    const CPoint old = m_origin;
    CRect view;
    GetImageRect(view);
    const int32_t sw = Trunc(m_zoom * m_pip->Width() + 0.5);
    const int32_t sh = Trunc(m_zoom * m_pip->Height() + 0.5);
    auto scroll = [this](int requested, int32_t scaled, int32_t viewSize, QScrollBar* bar) {
        // Holds the position so that the view does not pass the image's end. With an image 1000
        // wide at zoom 2 and a view of 800, a request for 1500 becomes 1200 and the origin 600. An
        // image smaller than the view gives a negative position, which the return turns into 0.
        const int32_t position = std::min(requested, scaled - viewSize);
        if (!(m_scaleMode & ScaleNoScrollBars)) {
            // Setting the bar must not come back as a new scroll.
            const QSignalBlocker block(bar);
            bar->setValue(position);
        }
        return std::max(0, Trunc(position / m_zoom));
    };
    if (x >= 0)
        m_origin.x = scroll(x, sw, RectWidth(view), horizontalScrollBar());
    if (y >= 0)
        m_origin.y = scroll(y, sh, RectHeight(view), verticalScrollBar());
    CalcRects();
    // Old minus new, in image pixels, so that a linked view with another zoom can follow. It must
    // be stored before the linked views are told, because they read it from this view.
    m_lastScrollDelta = {old.x - m_origin.x, old.y - m_origin.y};
    if (linked)
        UpdateLinkedWindows(LinkScroll);
    // The picture is painted before the message goes out. X and Y carry the request, not the
    // clamped position, and are negative for an axis left alone.
    if (notify) {
        viewport()->repaint();
        SMsgParams params;
        params.X = x;
        params.Y = y;
        DoSend(MsgScrolled, params);
    } else {
        Repaint();
    }
    if (m_pipeline->HasOperation())
        StartTimer(TimerRender, 0);
}

// Sets ranges in zoomed pixels: an image 1000 wide at zoom 2 in a view of 800 gives a range of 0
// to 1200 and a page of 800. OnScroll relies on maximum plus page being the whole zoomed side.
void KSPIPWnd::CalcScrollBars(bool resetOrigin) {
    QScrollBar* const bars[2] = {horizontalScrollBar(), verticalScrollBar()};
    const bool hidden = (m_scaleMode & ScaleFit) || (m_scaleMode & ScaleNoScrollBars);
    CRect view;
    GetImageRect(view);
    const int32_t sizes[2] = {m_pip->Width(), m_pip->Height()};
    const int32_t pages[2] = {RectWidth(view), RectHeight(view)};
    const int32_t origins[2] = {m_origin.x, m_origin.y};
    for (int axis = 0; axis < 2; ++axis) {
        const QSignalBlocker block(bars[axis]);
        if (hidden) {
            bars[axis]->setRange(0, 0);
            bars[axis]->setPageStep(0);
            bars[axis]->setValue(0);
        } else {
            const int32_t scaled = Trunc(m_zoom * sizes[axis] + 0.5);
            bars[axis]->setRange(0, std::max(0, scaled - pages[axis]));
            bars[axis]->setPageStep(pages[axis]);
            bars[axis]->setValue(Trunc(m_zoom * origins[axis]));
        }
    }
    // Showing or hiding a bar resizes the viewport, which lays the view out again.
    const Qt::ScrollBarPolicy policy = hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    // A change of policy can lead back here through the new layout. The flag lets that inner call
    // set the ranges but not touch the policies again.
    if (!m_inBarLayout) {
        m_inBarLayout = true;
        setHorizontalScrollBarPolicy(policy);
        setVerticalScrollBarPolicy(policy);
        m_inBarLayout = false;
    }
    if (resetOrigin)
        m_origin = {};
    if (m_crop)
        m_crop->DropOverlay();
    Repaint();
}

void KSPIPWnd::scrollContentsBy(int, int) {
    // Every scroll runs through ScrollPos, which also sets the bars.
    Repaint();
}

void KSPIPWnd::OnScrollAction(Qt::Orientation axis, int action) {
    const int code = CTQMessageTranslator::ScrollCode(action);
    if (code < 0)
        return;
    // The slider position matters only for the thumb codes; for the others OnScroll starts from
    // the bar's value.
    QScrollBar* bar = axis == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    OnScroll(axis, uint32_t(code), bar->sliderPosition());
    // The bar shows what the view did, not its own step.
    bar->setSliderPosition(bar->value());
}

void KSPIPWnd::OnHScroll(uint32_t code, int position) {
    OnScroll(Qt::Horizontal, code, position);
}

void KSPIPWnd::OnVScroll(uint32_t code, int position) {
    OnScroll(Qt::Vertical, code, position);
}

// Turns a scroll code into an absolute position for ScrollPos. Unknown codes do nothing.
void KSPIPWnd::OnScroll(Qt::Orientation axis, uint32_t code, int position) {
    const bool horizontal = axis == Qt::Horizontal;
    int minimum = 0, maximum = 0, page = 0, pos = 0;
    // Without bars there is nothing to read the state from, so it is rebuilt from zoom and origin,
    // with a fixed page of 100 zoomed pixels.
    if (m_scaleMode & ScaleNoScrollBars) {
        maximum = Trunc(m_zoom * (horizontal ? m_pip->Width() : m_pip->Height()) + 0.5);
        pos = Trunc(m_zoom * (horizontal ? m_origin.x : m_origin.y));
        page = 100;
    } else {
        const QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
        minimum = bar->minimum();
        page = bar->pageStep();
        // This is the whole zoomed side, one page past the last valid position. SB_BOTTOM may
        // therefore ask for 2000 where 1200 is the end, and ScrollPos cuts it back.
        maximum = bar->maximum() + page;
        pos = bar->value();
    }
    switch (code) {
    case SB_LINEUP: pos = std::max(minimum, pos - 1); break;
    case SB_LINEDOWN: pos = std::min(maximum, pos + 1); break;
    case SB_PAGEUP:
        if (pos > minimum)
            pos = std::max(minimum, pos - page);
        break;
    case SB_PAGEDOWN:
        if (pos < maximum)
            pos = std::min(maximum, pos + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = position; break;
    case SB_TOP: pos = minimum; break;
    case SB_BOTTOM: pos = maximum; break;
    default: return;
    }
    // A negative position would mean "leave this axis" to ScrollPos.
    if (pos < 0)
        return;
    ScrollPos(horizontal ? pos : -1, horizontal ? -1 : pos, true, true);
    Repaint();
}

// Changes the zoom and keeps the image point at the middle of the view in the middle. Fit mode is
// switched off first, or CalcRects would overwrite the new zoom.
void KSPIPWnd::SetScale(double zoom, bool linkScroll, bool notifyLinked) {
    const double old = m_zoom;
    SetScaleMode(m_scaleMode & ~uint32_t(ScaleFit));
    // Any double may come in (a linked view passes its own): no number keeps the zoom,
    // the rest is held above zero.
    m_zoom = KSPIPWndMath::ValidZoom(zoom, old);
    CRect view;
    GetImageRect(view);
    const int32_t hw = RectWidth(view) / 2, hh = RectHeight(view) / 2;
    // p is the point at the view's middle as a percentage of the image side, taken with the old
    // zoom. For a side of 1000, half a view of 400, an origin of 100 and zoom 1 it is 50. At zoom
    // 2 the result is 2000 * (50 - 20) / 100 = 600, an origin of 300, and pixel 500 is still in
    // the middle.
    auto centred = [this, old](int32_t origin, int32_t half, int32_t size) {
        const double s = Divisor(size);
        const double p = (origin * old + half) * 100 / (s * old);
        return Trunc(m_zoom * s * (p - half * 100 / (m_zoom * s)) / 100 + 0.5);
    };
    const int32_t x = centred(m_origin.x, hw, m_pip->Width());
    const int32_t y = centred(m_origin.y, hh, m_pip->Height());
    ScrollPos(x, y, true, linkScroll);
    if (notifyLinked)
        UpdateLinkedWindows(LinkZoom);
    StartTimer(TimerRender, 0);
}

void KSPIPWnd::ZoomIn() {
    // In fit mode the next step is counted from the size on screen.
    if (GetFitToWindow())
        m_zoom = std::max(KSPIPWndMath::kMinZoom,
                          double(RectWidth(m_renderRect)) / Divisor(m_pip->Width()));
    if (m_zoom >= 20)
        return;
    // Finds the first step strictly above the zoom: 0.4 and 0.45 both go to 0.5. The test before
    // it guarantees that there is one.
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), m_zoom);
    SetScale(*next, false, true);
    SMsgParams params;
    params.Value1 = m_zoom;
    DoSend(MsgZoomChanged, params);
}

void KSPIPWnd::ZoomOut() {
    if (GetFitToWindow())
        m_zoom = std::max(KSPIPWndMath::kMinZoom,
                          double(RectWidth(m_renderRect)) / Divisor(m_pip->Width()));
    if (m_zoom <= 0.01)
        return;
    // Finds the first step not below the zoom and takes the one before it, so 0.5 and 0.45 both go
    // to 0.4. A zoom above 20 finds the end and falls to 20.
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), m_zoom);
    SetScale(*(below - 1), false, true);
    SMsgParams params;
    params.Value1 = m_zoom;
    DoSend(MsgZoomChanged, params);
}

void KSPIPWnd::wheelEvent(QWheelEvent* e) {
    e->accept();
    OnWheel(e->angleDelta().y());
}

void KSPIPWnd::OnWheel(int delta) {
    // One notch, a delta of 120, moves a twentieth of the image height in image pixels: 50 for a
    // height of 1000. With Shift only the sign counts, and with Alt the view stays put.
    const int step = (m_pip->Height() / 20) * delta / WHEEL_DELTA;
    if (KSGUIKeyboard::SHIFTPressed()) {
        if (step < 0)
            ZoomIn();
        else
            ZoomOut();
    } else if (!KSGUIKeyboard::ALTPressed()) {
        // The inner limit of 0 matters near the top: from origin 30 a step of 50 gives 0, where a
        // negative value would not scroll at all.
        ScrollPos(-1, Trunc(m_zoom * std::max(0, m_origin.y - step) + 0.5), true, true);
    }
    Repaint();
}

// The link runs one way; the other view needs its own call to follow back. The list does not own
// the views.
void KSPIPWnd::AddLinkedWindow(KSPIPWnd* view) {
    if (view && view != this && !IsLinkedWindow(view))
        m_linked.emplace_back(view);
}

void KSPIPWnd::RemoveLinkedWindow(KSPIPWnd* view) {
    // Passing null removes the entries whose views have been destroyed.
    std::erase_if(m_linked, [view](const QPointer<KSPIPWnd>& v) { return v == view; });
}

bool KSPIPWnd::IsLinkedWindow(KSPIPWnd* view) const {
    return std::any_of(m_linked.begin(), m_linked.end(),
                       [view](const QPointer<KSPIPWnd>& v) { return v && v == view; });
}

// Holding Ctrl lets this view move without the others. The event is posted, so the linked view
// acts later from the event loop, and Qt deletes the event.
void KSPIPWnd::UpdateLinkedWindows(ELinkMsg code) {
    if (!m_config.LinkedWindows || KSGUIKeyboard::CTRLPressed())
        return;
    for (const QPointer<KSPIPWnd>& view : m_linked)
        if (view)
            QCoreApplication::postEvent(view, new KSPIPWndLinkEvent(m_RegMsg, code, this));
}

void KSPIPWnd::OnPIPWndMessage(ELinkMsg code, const KSPIPWnd* sender) {
    switch (code) {
    case LinkScroll:
        // Moves by the sender's step, not to its place. If the sender went from 100 to 150, the
        // delta is -50; a view at 20 with zoom 2 asks for 140 and lands on 70. The two false
        // arguments keep the scroll from being passed on.
        ScrollPos(Trunc(m_zoom * (m_origin.x - sender->m_lastScrollDelta.x) + 0.5),
                  Trunc(m_zoom * (m_origin.y - sender->m_lastScrollDelta.y) + 0.5), false, false);
        viewport()->repaint();
        break;
    case LinkZoom:
        SetScale(sender->m_zoom, false, false);
        Repaint();
        break;
    case LinkFit: InnerSetFitToWindow(sender->GetFitToWindow(), false); break;
    default: break;
    }
}

// Places and shows the gadgets by their ID from the current viewport, zoom and m_renderRect. With
// refresh they first update their content.
void KSPIPWnd::LayoutGadgets(bool refresh) {
    if (refresh)
        for (const auto& g : m_gadgets)
            g->Update();
    CRect view;
    GetImageRect(view);
    const int32_t wv = RectWidth(view), hv = RectHeight(view);
    const int32_t w = m_pip->Width(), h = m_pip->Height();
    // The corner places of a gadget of cx x cy, by EGadgetPosition.
    auto place = [&](KSPIPWndGadget& g, int32_t position, int32_t cx, int32_t cy, int leftBottom) {
        g.SetSize(cx, cy);
        switch (position) {
        case GadgetTopLeft: g.SetPosition(16, 16); break;
        case GadgetTopRight: g.SetPosition(wv - cx - 16, 16); break;
        case GadgetBottomLeft: g.SetPosition(leftBottom, hv - cy - 16); break;
        case GadgetBottomRight: g.SetPosition(wv - cx - 16, hv - cy - 16); break;
        // A position that is none of the four corners hides the gadget.
        default: g.Show(false); return;
        }
        g.Show(true);
    };
    for (const auto& g : m_gadgets) {
        if (g->ID() == 100) {
            // A fifth of the view, at least 40 a side, cut to the image's proportions. In a 1000 x
            // 800 view a 2000 x 1000 image starts from 200 x 160 and ends at 200 x 100.
            int32_t cx = std::max(40, Trunc(0.2 * wv)), cy = std::max(40, Trunc(0.2 * hv));
            if (MulDiv(cx, h, Divisor(w)) < cy)
                cy = MulDiv(cx, h, Divisor(w));
            else
                cx = MulDiv(cy, w, Divisor(h));
            // With the whole image in sight there is nothing to navigate, so the gadget is hidden
            // whatever its configured corner.
            const bool whole =
                GetFitToWindow() || (m_zoom * w < wv && m_zoom * h < hv);
            const int32_t position = whole ? GadgetHidden : m_config.NavigatorPosition;
            if (position == GadgetTopRight) {
                g->SetSize(cx, cy);
                g->SetPosition(wv - cx - 15, 16);
                g->Show(true);
            } else {
                place(*g, position, cx, cy, 10);
            }
        } else if (g->ID() == 101) {
            const int32_t m = std::max(100, wv / 6);
            place(*g, m_config.HistogramPosition, m, m / 4 * 3, 16);
        } else if (g->ID() == 102) {
            // Lies along the top of the picture at its full width and keeps its own height, so
            // m_renderRect must be current.
            g->SetPosition(m_renderRect.left, m_renderRect.top);
            g->SetSize(RectWidth(m_renderRect), RectHeight(g->GetRect()));
            g->Show(m_config.ShowTextOverlay);
        }
    }
}
