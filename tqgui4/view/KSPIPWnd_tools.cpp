// The view's tools and its answer to the mouse and the keyboard: panning, the zoom
// tool's band, the colour picker, the loupe, the space bar's temporary hand and escape.
#include "KSGUIKeyboard.h"
#include "KSPIPWnd.h"
#include "KSPIPWndCrop.h"
#include "KSPIPWndCursors.h"
#include "KSPIPWndGadget.h"
#include "KSPIPWndMath.h"
#include "KSRPOpCrop.h"
#include "KSRenderPipeline.h"
#include "TQGUIWinDefs.h"
#include "TQMessageTranslator.h"
#include "TQPaintManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

int32_t Trunc(double value) {
    return KSPIPWndMath::Trunc(value);
}

// Right and bottom edges lie outside: a rectangle from 0 to 100 holds 99 but not 100.
bool Contains(const CRect& r, const CPoint& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// Ends the old tool before starting the new one: the mouse is released and a picker reports its
// end while m_config.Tool still names it.
void KSPIPWnd::SetTool(ETool tool) {
    ReleaseCapture();
    if (m_config.Tool == ToolPicker)
        DoSend(MsgPickerEnded, {});
    m_previousTool = m_config.Tool;
    m_config.Tool = tool;
    if (tool == ToolCrop) {
        // The frame is edited over the whole image.
        auto* crop = static_cast<KSRPOpCrop*>(m_pipeline->GetOperation(KSRPOpCrop::kID));
        if (crop && crop->Enabled()) {
            // A disabled operation leaves no newer time stamp behind: the cached geometry
            // result, cropped, is made again.
            crop->Enabled() = false;
            UpdateRenderPipeline(true);
        }
    } else if (tool == ToolPicker) {
        // The picker holds the mouse from the moment it is chosen, not from a button press; the
        // button-up handlers therefore leave its capture alone.
        DoSend(MsgPickerStarted, {});
        Capture();
    }
    Repaint();
    SetCursorForTool();
}

bool KSPIPWnd::SetLastTool() {
    // Read first, because SetTool overwrites m_previousTool. The value 0 stands for no earlier
    // tool: the hand is chosen and the result is false.
    const int32_t previous = m_previousTool;
    SetTool(ETool(previous ? previous : ToolHand));
    m_previousTool = 0;
    return previous != 0;
}

void KSPIPWnd::Capture() {
    viewport()->grabMouse();
    m_mouseCaptured = true;
}

// The flag pairs each release with a grab made by Capture, so calling this without one does
// nothing.
void KSPIPWnd::ReleaseCapture() {
    if (!m_mouseCaptured)
        return;
    viewport()->releaseMouse();
    m_mouseCaptured = false;
}

// Returns false with the arrow set when the mouse is off the image area. Otherwise the order is
// temporary hand, loupe, then the chosen tool.
bool KSPIPWnd::SetCursorForTool() {
    CRect imageRect;
    GetImageRect(imageRect);
    QWidget* target = viewport();
    if (!Contains(imageRect, m_mousePoint)) {
        target->setCursor(Qt::ArrowCursor);
        return false;
    }
    int32_t tool = m_tempTool ? int32_t(ToolHand) : m_config.Tool;
    if (m_config.ShowLoupe && KSGUIKeyboard::MouseLBtnDown() && !KSGUIKeyboard::SHIFTPressed()) {
        if (!m_tempTool) {
            // The loupe takes the cursor's place.
            target->setCursor(Qt::BlankCursor);
            return true;
        }
        tool = ToolHand;
    }
    switch (tool) {
    case ToolHand: target->setCursor(KSPIPWndCursors::Get(KSPIPWndCursors::Hand)); break;
    case ToolZoom:
        target->setCursor(KSPIPWndCursors::Get(KSGUIKeyboard::ALTPressed() ? KSPIPWndCursors::ZoomOut
                                                                           : KSPIPWndCursors::ZoomIn));
        break;
    case ToolCrop:
        if (!m_crop || !m_crop->SetCursorForMouse(m_mousePoint))
            target->setCursor(Qt::ArrowCursor);
        break;
    case ToolPicker: target->setCursor(Qt::CrossCursor); break;
    default: break;
    }
    return true;
}

// The first visible gadget under the mouse decides. If it has no cursor of its own the search
// still ends, and the tool's cursor applies.
bool KSPIPWnd::GadgetCursor() {
    for (const auto& g : m_gadgets) {
        if (g->IsVisible() && Contains(g->GetRect(), m_mousePoint)) {
            const QCursor* cursor = g->GetCursor();
            if (cursor)
                viewport()->setCursor(*cursor);
            return cursor != nullptr;
        }
    }
    return false;
}

// Gadgets go before tools. The result false means that nothing was set here.
bool KSPIPWnd::OnSetCursor() {
    if (GadgetCursor())
        return true;
    if (m_dragState == 1 || m_dragState == 2 || m_tempTool || m_config.Tool == ToolZoom)
        return SetCursorForTool();
    return false;
}

// Takes a point in view coordinates and reads the shown picture, so the colour includes the
// operations applied to it. Off the picture the colour is 0 and the result false.
bool KSPIPWnd::GetPixelColor(const CPoint& p, COLORREF& colour) const {
    colour = 0;
    if (!m_pip->HasImage() || !Contains(m_renderRect, p))
        return false;
    CPoint image = p;
    MouseCoordsToImageCoord(image);
    m_pip->GetPixelColor(QPoint(image.x, image.y), colour);
    return true;
}

// Fills the items row by row. A cell off the picture gets Valid false and colour 0, so callers
// must look at each item; the return value does not tell.
bool KSPIPWnd::GetPixelColorMatrix(const CPoint& p, SColorMatrixItem (&items)[25]) const {
    for (int dy = -1, i = 0; dy <= 3; ++dy)
        for (int dx = -1; dx <= 3; ++dx, ++i)
            items[i].Valid = GetPixelColor({p.x + dx, p.y + dy}, items[i].Color);
    return true;
}

void KSPIPWnd::mousePressEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void KSPIPWnd::mouseReleaseEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void KSPIPWnd::mouseMoveEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void KSPIPWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    OnMouseEvent(e);
}

void KSPIPWnd::OnMouseEvent(QMouseEvent* e) {
    const std::optional<MSG> msg = CTQMessageTranslator::Translate(viewport(), e);
    if (!msg)
        return;
    const CPoint point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    // Stored before the handlers run, because the cursor, the zoom band and the loupe read the
    // position from here and not from the event.
    m_mousePoint = point;
    switch (msg->message) {
    case WM_LBUTTONDOWN: OnLButtonDown(point); break;
    case WM_LBUTTONUP: OnLButtonUp(point); break;
    case WM_RBUTTONDOWN: OnRButtonDown(point); break;
    case WM_RBUTTONUP: OnRButtonUp(point); break;
    case WM_MOUSEMOVE: OnMouseMove(point); break;
    default: break;
    }
}

void KSPIPWnd::SendPoint(EMsg code, const CPoint& point) {
    SMsgParams params;
    params.X = point.x;
    params.Y = point.y;
    DoSend(code, params);
}

// The picker uses the press to read a colour, or ends when the press misses the picture. Other
// tools start a drag, with m_dragState 1 for the left button and 2 for the right.
void KSPIPWnd::OnLButtonDown(const CPoint& point) {
    setFocus(Qt::MouseFocusReason);
    HideHint();
    if (m_config.Tool == ToolPicker) {
        COLORREF colour = 0;
        if (GetPixelColor(point, colour)) {
            SMsgParams params;
            params.X = 1;
            params.Data = int32_t(colour);
            DoSend(MsgColorPicked, params);
        } else {
            DoSend(MsgPickerEnded, {});
            SetTool(ETool(m_previousTool));
        }
    } else if (m_dragState != 1) {
        m_dragStart = point;
        m_dragStartOrigin = m_origin;
        m_dragState = 1;
        Capture();
        // The band is kept in zoomed image coordinates, so it stays on the picture while the view
        // scrolls. With zoom 2, origin 30 and the mouse at 15, the corner is 75; DrawZoomRect
        // takes the 60 off again.
        const CPoint corner{Trunc(m_zoom * m_origin.x + point.x), Trunc(m_zoom * m_origin.y + point.y)};
        m_zoomRect = {corner.x, corner.y, corner.x, corner.y};
        if (m_config.Tool == ToolZoom)
            m_zoomTimer.start();
    }
    SetCursorForTool();
    SendPoint(MsgLButtonDown, point);
    Repaint();
}

void KSPIPWnd::OnMouseMove(const CPoint& point) {
    CRect imageRect;
    GetImageRect(imageRect);
    // Panning and the loupe both use the left button. The hand may pan when the loupe is off,
    // Shift is down or the space bar holds the temporary hand.
    const bool loupeAside =
        !m_config.ShowLoupe || KSGUIKeyboard::SHIFTPressed() || m_tempTool != 0;
    if (m_config.Tool == ToolHand && m_dragState == 1 && Contains(imageRect, point) && loupeAside) {
        // Reckoned from the start of the drag, not from the last move, so rounding errors do not
        // add up. With zoom 2, start origin 30 and a drag from 100 to 80, the position is 60 + 20
        // = 80.
        const int32_t x = std::max(0, Trunc(m_zoom * m_dragStartOrigin.x + (m_dragStart.x - point.x) + 0.5));
        const int32_t y = std::max(0, Trunc(m_zoom * m_dragStartOrigin.y + (m_dragStart.y - point.y) + 0.5));
        ScrollPos(x, y, true, true);
    }
    if (!GadgetCursor())
        SetCursorForTool();
    // While the loupe follows the mouse the view is repainted and MsgMouseMove is not sent.
    if (m_config.ShowLoupe && KSGUIKeyboard::MouseLBtnDown())
        Repaint();
    else
        SendPoint(MsgMouseMove, point);
}

// Moves the band's free corner to the last known mouse position. As it needs no mouse event, the
// image can go on scrolling while the mouse rests beyond the edge.
void KSPIPWnd::OnZoomTimer() {
    SetCursorForTool();
    CRect view;
    GetImageRect(view);
    const CPoint& mouse = m_mousePoint;
    m_zoomRect.right = Trunc(m_zoom * m_origin.x + mouse.x);
    m_zoomRect.bottom = Trunc(m_zoom * m_origin.y + mouse.y);
    // A band dragged past the view's edge scrolls the image after it.
    auto beyond = [](int position, int size) {
        // For a view 800 wide, 830 gives 30, -12 gives -12 and 400 gives 0, so the scroll step
        // grows with the distance from the edge.
        return position > size ? position - size : position < 0 ? position : 0;
    };
    const int dx = beyond(mouse.x, RectWidth(view)), dy = beyond(mouse.y, RectHeight(view));
    if (dx != 0 || dy != 0)
        ScrollPos(Trunc(m_zoom * m_origin.x + dx), Trunc(m_zoom * m_origin.y + dy), true, true);
    Repaint();
}

void KSPIPWnd::DrawZoomRect(QPainter& painter) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    // White combined by exclusive or inverts each channel, 200 becoming 55, so the line shows on
    // light and dark ground alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const int32_t x = Trunc(m_zoom * m_origin.x), y = Trunc(m_zoom * m_origin.y);
    const CRect& r = m_zoomRect;
    painter.drawRect(r.left - x, r.top - y, r.right - r.left, r.bottom - r.top);
    painter.restore();
}

void KSPIPWnd::OnLButtonUp(const CPoint& point) {
    // Stopped first, so that the band no longer changes when ZoomToRect reads it.
    m_zoomTimer.stop();
    if (m_config.Tool != ToolPicker)
        ReleaseCapture();
    if (m_dragState == 1) {
        // Cleared before the repaint, since Compose draws the band and holds back the text overlay
        // as long as the state is 1.
        m_dragState = 0;
        OnSetCursor();
        StartTimer(TimerRender, 0);
        if (m_config.Tool == ToolZoom)
            ZoomToRect();
    }
    SetCursorForTool();
    SendPoint(MsgLButtonUp, point);
    Repaint();
}

// Without Alt the view zooms in on the band; with Alt it zooms out, and further the larger the
// band is.
void KSPIPWnd::ZoomToRect() {
    CRect& r = m_zoomRect;
    // A band drawn up or to the left has its corners reversed; the sizes below need them in order.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    // Measured in image pixels, so the limit is the same at each zoom: at zoom 2 a band 20 long
    // counts as 10 and is ignored as a mere click, while 22 counts as 11 and zooms.
    const int32_t longer = std::max(RectWidth(r), RectHeight(r));
    if (longer / m_zoom <= 10)
        return;
    CRect view;
    GetImageRect(view);
    const int32_t rw = std::max(1, RectWidth(r)), rh = std::max(1, RectHeight(r));
    // Whole steps that fit both ways: a view of 800 by 600 and a band of 200 by 100 give min(4, 6)
    // = 4.
    const int32_t k = std::min(RectWidth(view) / rw, RectHeight(view) / rh);
    const double old = m_zoom;
    if (!KSGUIKeyboard::ALTPressed()) {
        // A band larger than the view gives k = 0: the zoom stays rather than becoming 0.
        const int32_t f = std::max(1, std::min(k, 10));
        m_zoom = f * old;
        // The band's corner was measured at the old zoom and is carried over to the new one: left
        // 150 at zoom 1 becomes 600 at zoom 4.
        ScrollPos(Trunc(m_zoom * r.left / old), Trunc(m_zoom * r.top / old), true, true);
        LayoutGadgets(true);
        CalcScrollBars(false);
        Repaint();
    } else {
        // With k = 4 the zoom is divided by 1.25, with k = 1 by 2. The lower bound keeps 1 / f
        // finite when k is 0.
        const double f = std::max(double(k), 0.0001);
        SetScale(old / (1 + 1 / f), false, true);
        SMsgParams params;
        params.Value1 = m_zoom;
        DoSend(MsgZoomChanged, params);
    }
}

void KSPIPWnd::OnRButtonDown(const CPoint& point) {
    HideHint();
    m_dragStart = point;
    m_dragStartOrigin = m_origin;
    // OnMouseMove pans in state 1 alone, so a drag with the right button does not move the image
    // here.
    m_dragState = 2;
    Capture();
    SetCursorForTool();
    SendPoint(MsgRButtonDown, point);
    Repaint();
}

void KSPIPWnd::OnRButtonUp(const CPoint& point) {
    if (m_config.Tool != ToolPicker)
        ReleaseCapture();
    m_dragState = 0;
    OnSetCursor();
    SetCursorForTool();
    SendPoint(MsgRButtonUp, point);
    Repaint();
}

void KSPIPWnd::keyPressEvent(QKeyEvent* e) {
    QAbstractScrollArea::keyPressEvent(e);
    const uint32_t key = CTQMessageTranslator::VirtualKey(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (key == VK_ESCAPE) {
        if (m_config.Tool == ToolPicker) {
            DoSend(MsgPickerEnded, {});
            SetTool(ETool(m_previousTool));
        } else {
            DoSend(MsgEscape, {});
        }
    } else if (key == VK_SPACE && !m_tempTool) {
        // The hand holds while the space bar is down.
        m_tempTool = m_config.Tool;
        // Set directly and not through SetTool, so m_previousTool stays and a picker sends no end
        // message. Key repeats find m_tempTool set and cannot overwrite the saved tool with the
        // hand.
        m_config.Tool = ToolHand;
        m_dragStart = m_mousePoint;
        m_dragStartOrigin = m_origin;
        OnSetCursor();
    }
}

void KSPIPWnd::keyReleaseEvent(QKeyEvent* e) {
    QAbstractScrollArea::keyReleaseEvent(e);
    // Qt also reports releases while a held key repeats; acting on them would drop the hand too
    // early.
    if (e->isAutoRepeat())
        return;
    if (CTQMessageTranslator::VirtualKey(e->key(), false) == VK_SPACE && m_tempTool) {
        m_config.Tool = m_tempTool;
        m_tempTool = 0;
        OnSetCursor();
        Repaint();
    }
}

// Draws the picture around the mouse, enlarged by LoupeScale, in a frame centred on the mouse.
// Nothing is drawn when the image is not larger than the loupe both ways or the mouse is off the
// picture.
void KSPIPWnd::DrawLoupe(QPainter& painter) {
    const int32_t L = m_config.LoupeSize;
    const double m = m_config.LoupeScale;
    const int32_t W = m_pip->Width(), H = m_pip->Height();
    const CPoint c = m_mousePoint;
    CPoint p = c;
    if (L >= W || L >= H || !Contains(m_renderRect, c) || !MouseCoordsToImageCoord(p))
        return;
    // Image pixels across the loupe: size 200 at scale 4 shows 50.
    const int32_t d = Trunc(L / m + 0.5);
    const int32_t sx = std::min(W, p.x - d / 2), sy = std::min(H, p.y - d / 2);
    const QRect frame(c.x - L / 2, c.y - L / 2, L, L);
    painter.save();
    const bool round = m_config.LoupeShape == 1;
    if (round) {
        QPainterPath clip;
        clip.addEllipse(frame);
        painter.setClipPath(clip);
    }
    painter.fillRect(frame, QColorOf(CTQPaintManager::LightenColor(m_config.BkColor, 32)));
    // At the image's edges the picture moves aside or narrows instead of stretching.
    const int32_t shiftX = sx < 0 ? Trunc(-sx * m + 0.5) : 0;
    const int32_t shiftY = sy < 0 ? Trunc(-sy * m + 0.5) : 0;
    // With those numbers, a start at 965 in an image 1000 wide runs 15 over. The target loses 60
    // and the source keeps 35 pixels, drawn 140 wide, so the scale stays 4.
    const int32_t shrinkX = sx + d > W ? Trunc((sx + d - W) * m + 0.5) : 0;
    const int32_t shrinkY = sy + d > H ? Trunc((sy + d - H) * m + 0.5) : 0;
    const int32_t left = std::max(sx, 0), top = std::max(sy, 0);
    // Compose empties this member before each paint, so it is filled just when a loupe was drawn.
    m_loupeSource = {left, top, left + std::min(d, std::max(0, W - left)),
                     top + std::min(d, std::max(0, H - top))};
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(frame.left() + shiftX, frame.top() + shiftY, L - shrinkX, L - shrinkY),
                      m_pip->GetDisplayView(), m_loupeSource.ToQRect());
    // The clip is lifted before the outline, or the outer half of the two pixel pen would be cut
    // off the round frame.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(128, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    if (round)
        painter.drawEllipse(frame);
    else
        painter.drawRect(frame);
    painter.restore();
}

// Copies the edited frame into the crop operation and renders with it. With apply false, or
// without a frame or operation, nothing changes and no message is sent.
void KSPIPWnd::EndCrop(bool apply) {
    auto* crop = static_cast<KSRPOpCrop*>(m_pipeline->GetOperation(KSRPOpCrop::kID));
    if (!apply || !m_crop || !crop)
        return;
    const KSPIPWndCrop::Corners& corners = m_crop->GetCorners();
    for (size_t i = 0; i < corners.size(); ++i)
        crop->m_corners[i] = QPoint(corners[i].x, corners[i].y);
    crop->Enabled() = true;
    crop->Touch();
    SetTool(ToolHand);
    // No cache reset is asked for: the touched operation's time stamp has to show ApplyPipeline
    // that the cache is old.
    UpdateRenderPipeline(false);
    DoSend(MsgCropApplied, {});
}

// PrepareProxy calls this after each render, so the frame starts afresh on the new picture.
void KSPIPWnd::ResetCrop() {
    if (m_crop)
        m_crop->ResetFrame();
}
