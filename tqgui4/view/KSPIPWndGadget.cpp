/*
 * Gives a gadget inside the view its mouse handling, hover state, messages to the view and shadow.
 * A timer compares the cursor with GetRect() and reports only the changes as enter or leave.
 * HandleMessage turns the global point of a message into viewport coordinates, filters by
 * visibility and position, and passes it to DispatchMouse, which picks the handler. Shadow keeps
 * the last image that CreateShadow made, so repeated drawing at one size does not blur again.
 */
#include "KSPIPWndGadget.h"

#include "KSPIP.h"
#include "KSPIPWnd.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"

#include <QCursor>
#include <QImage>
#include <QPainter>

namespace {

// The right and bottom edges are outside: a rectangle from 0 to 10 holds 0 and 9 but not 10, and
// an empty one holds nothing.
bool Contains(const CRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// One source is shared by all gadgets of the process and is built on first use.
KSPIPWndGadget::CursorSource& Cursor() {
    static KSPIPWndGadget::CursorSource source;
    return source;
}

} // namespace

// The lambda captures this without a context object. That works because the timer that sends the
// signal is a member, so the connection ends with the gadget.
KSPIPWndGadget::KSPIPWndGadget(KSPIPWnd* view, uint32_t id) : m_view(view), m_id(id) {
    // The tick runs on the GUI thread, where the view and its widgets live.
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        if (m_view)
            OnTick();
    });
    m_tick.start(kTickMilliseconds);
}

KSPIPWndGadget::~KSPIPWndGadget() = default;

CPoint KSPIPWndGadget::CursorInView() const {
    if (!m_view)
        return {};
    // The source must return global coordinates, as QCursor::pos() does, because the result is
    // mapped into the viewport. An empty source selects the real cursor.
    const QPoint at = Cursor() ? Cursor()() : QCursor::pos();
    return CPoint::FromQPoint(m_view->viewport()->mapFromGlobal(at));
}

void KSPIPWndGadget::SetCursorSource(CursorSource source) {
    Cursor() = std::move(source);
}

void KSPIPWndGadget::OnTick() {
    const CPoint at = CursorInView();
    const bool inside = Contains(GetRect(), at.x, at.y);
    if (inside == m_hover)
        return;
    // Set before the handlers run, because they may repaint at once and the drawing code reads
    // m_hover.
    m_hover = inside;
    if (inside)
        OnMouseEnter(at.x, at.y);
    else
        OnMouseLeave();
}

bool KSPIPWndGadget::HandleMessage(const MSG& msg) {
    // Stored before any test, so it also holds messages this gadget turns down.
    m_lastMessage = msg;
    QPoint local = msg.pt.ToQPoint();
    if (m_view)
        local = m_view->viewport()->mapFromGlobal(local);
    const bool inside = Contains(GetRect(), local.x(), local.y());
    if (!IsVisible())
        return false;
    // Reaches a visible gadget wherever the cursor is, and is still reported as not taken.
    if (msg.message == WM_CANCELMODE) {
        OnCancelMode();
        return false;
    }
    // With m_wholeViewMouse set the handlers also hear of points outside the gadget, but
    // DispatchMouse then returns false for them.
    if (!inside && !m_wholeViewMouse)
        return false;
    return DispatchMouse(msg, local.x(), local.y(), inside);
}

bool KSPIPWndGadget::DispatchMouse(const MSG& msg, int x, int y, bool inside) {
    using Handler = void (KSPIPWndGadget::*)(uintptr_t, int, int);
    static const struct {
        uint32_t message;
        Handler handler;
    } buttons[] = {
        {WM_LBUTTONDOWN, &KSPIPWndGadget::OnLButtonDown},
        {WM_LBUTTONUP, &KSPIPWndGadget::OnLButtonUp},
        {WM_LBUTTONDBLCLK, &KSPIPWndGadget::OnLButtonDblClk},
        {WM_RBUTTONDOWN, &KSPIPWndGadget::OnRButtonDown},
        {WM_RBUTTONUP, &KSPIPWndGadget::OnRButtonUp},
        {WM_RBUTTONDBLCLK, &KSPIPWndGadget::OnRButtonDblClk},
        {WM_MBUTTONDOWN, &KSPIPWndGadget::OnMButtonDown},
        {WM_MBUTTONUP, &KSPIPWndGadget::OnMButtonUp},
        {WM_MBUTTONDBLCLK, &KSPIPWndGadget::OnMButtonDblClk},
        {WM_XBUTTONDOWN, &KSPIPWndGadget::OnXButtonDown},
        {WM_XBUTTONUP, &KSPIPWndGadget::OnXButtonUp},
        {WM_XBUTTONDBLCLK, &KSPIPWndGadget::OnXButtonDblClk},
    };
    // A move is handled but never claimed, even inside the gadget.
    if (msg.message == WM_MOUSEMOVE) {
        OnMouseMove(x, y);
        return false;
    }
    // The wheel handler receives the raw parameters, not the converted point.
    if (msg.message == WM_MOUSEWHEEL) {
        OnMouseWheel(msg.wParam, msg.lParam);
        return inside;
    }
    for (const auto& b : buttons) {
        if (b.message == msg.message) {
            (this->*b.handler)(msg.wParam, x, y);
            return inside;
        }
    }
    return false;
}

void KSPIPWndGadget::Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft,
                                const QColor& bottomRight) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The top and left lines stop one pixel short, and the right and bottom lines run the full
    // length. In a 10 by 10 square the corners at (9, 0) and (0, 9) therefore take bottomRight.
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
}

// Only the address of msg travels in the message, so the record must stay alive until the receiver
// has finished with it.
void KSPIPWndGadget::SendToView(SGadgetMsg& msg) {
    msg.Gadget = this;
    msg.ID = m_id;
    KSWindowMessageEvent::Send(QPointer<QObject>(m_view), CTQGUIMessages::Gadget(), m_id,
                               reinterpret_cast<intptr_t>(&msg));
}

void KSPIPWndGadget::CreateShadow(int left, int top, int right, int bottom, int dx, int dy,
                                  KSPIP& image) {
    const int w = right - left, h = bottom - top;
    // The 32 extra pixels leave room for the offset and the blur: a 100 by 50 gadget gets a 132 by
    // 82 area.
    QImage area(std::max(0, w) + 32, std::max(0, h) + 32, QImage::Format_RGB32);
    area.fill(Qt::white);
    // The temporary painter ends with this statement, so the area is complete before it is loaded
    // below.
    QPainter(&area).fillRect(dx, dy, w, h, Qt::black);
    KSPIP blurred;
    if (!blurred.Load(area) || !blurred.GaussianBlur(8))
        return;
    KSBlob plane;
    // The area is pure grey, so a single channel is enough. On failure image stays as it was, and
    // Shadow tests HasImage() for that.
    if (!blurred.GetImageChannels(&plane, nullptr, nullptr, nullptr))
        return;
    // The blurred area is dark where the shadow is dense: its inverse is the opacity.
    KSPIP::InvertAlphaMask(plane);
    image.Create(area.width(), area.height(), 24, RGB(0, 0, 0));
    image.SetAlphaMask(plane);
    image.SetPreMultiplyAlpha(true);
}

// The returned reference is to the single cached image, which a call with another key replaces.
const QImage& KSPIPWndGadget::Shadow(int w, int h, int dx, int dy) {
    const SShadowKey key{w, h, dx, dy};
    if (key == m_shadowKey)
        return m_shadow;
    // A shadow that could not be made is not tried again at this size.
    m_shadowKey = key;
    ++m_shadowBuilds;
    KSPIP image;
    CreateShadow(0, 0, w, h, dx, dy, image);
    // The deep copy is needed because image, which owns the viewed pixels, ends with this
    // function.
    m_shadow = image.HasImage() ? image.GetDisplayView().copy() : QImage();
    // Drawn as the image object blends itself: with its alpha when it has one.
    if (!m_shadow.isNull() && m_shadow.format() != QImage::Format_ARGB32)
        m_shadow = m_shadow.convertToFormat(QImage::Format_RGB32);
    return m_shadow;
}
