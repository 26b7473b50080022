/*
 * Shows formatted text in a box laid over the view. SetText and Update fit the height of the box
 * to the text at its current width, and Draw renders background and text into a separate image
 * that is then blended over the view as one.
 */
#include "KSPIPWndGadgetTextOverlay.h"

#include "KSPIPWnd.h"
#include "TQGUIWinDefs.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

const QString KSPIPWndGadgetTextOverlay::kDefaultText = QStringLiteral(
    "<h3>No expression configured yet.</h3>Use the ZAZ-Window configuration dialog to define "
    "the meta data to display here.<br><br>");

KSPIPWndGadgetTextOverlay::KSPIPWndGadgetTextOverlay(KSPIPWnd* view, uint32_t id)
    : KSPIPWndGadget(view, id) {}

void KSPIPWndGadgetTextOverlay::SetPosition(int x, int y) {
    m_rect = {x, y, x + RectWidth(m_rect), y + RectHeight(m_rect)};
}

void KSPIPWndGadgetTextOverlay::SetSize(int cx, int cy) {
    m_rect.right = m_rect.left + cx;
    m_rect.bottom = m_rect.top + cy;
}

// Measuring needs a width to wrap the text at, so an empty rectangle takes the whole viewport.
void KSPIPWndGadgetTextOverlay::MakeRectClientWhenEmpty() {
    if (m_view && IsRectEmpty(m_rect))
        m_rect = CRect::FromQRect(m_view->viewport()->rect());
}

// Gives 0 without a width or when measuring fails. The upper limit leaves headroom for the top
// offset and padding that callers add.
int KSPIPWndGadgetTextOverlay::MeasuredHeight(const QString& text, QPainter* painter) {
    unsigned height = 0;
    if (RectWidth(m_rect) <= 0 ||
        !m_renderer.CalculateTextHeight(painter, text, RectWidth(m_rect), height))
        return 0;
    return int(std::min<unsigned>(height, INT32_MAX / 4));
}

void KSPIPWndGadgetTextOverlay::SetText(const QString& text, bool recalc) {
    m_text = text;
    // Without recalc only the text changes and the box keeps its size.
    if (!recalc || !m_view)
        return;
    MakeRectClientWhenEmpty();
    m_rect.bottom = m_rect.top + MeasuredHeight(m_text, nullptr) + 12;
}

void KSPIPWndGadgetTextOverlay::Update() {
    if (!m_view)
        return;
    m_view->viewport()->repaint(m_rect.ToQRect());
    MakeRectClientWhenEmpty();
    SetText(m_text, true);
}

void KSPIPWndGadgetTextOverlay::Draw(QPainter* painter) {
    if (!IsVisible() || !painter)
        return;
    // The default text is used for this drawing only; m_text stays empty, but the height of the
    // box does change to fit.
    QString text = m_text;
    if (text.isEmpty()) {
        text = kDefaultText;
        m_rect.bottom = m_rect.top + MeasuredHeight(text, painter) + 24;
    }
    const int w = RectWidth(m_rect), h = RectHeight(m_rect);
    if (w <= 0 || h <= 0)
        return;
    // An opaque box lets m_opacity act once on the finished picture, rather than separately on
    // background and text.
    QImage box(w, h, QImage::Format_RGB32);
    box.fill(Qt::black);
    const CRect textRect{m_margins.left, m_margins.top, w - m_margins.right, h - m_margins.bottom};
    {
        QPainter p(&box);
        if (m_bkOpacity != 0) {
            // Mixes the background colour with the black beneath, so 128 gives about half its
            // brightness. The margins stay black.
            p.setOpacity(m_bkOpacity / 255.0);
            p.fillRect(textRect.ToQRect(), QColorOf(m_bkColor));
            p.setOpacity(1.0);
        }
        // Keeps the renderer from covering the background just painted.
        m_renderer.SetTransparentMode(true);
        m_renderer.SetTextColor(m_textColor);
        m_renderer.SetBgColor(m_bkColor);
        m_renderer.RenderText(&p, text, &textRect, nullptr);
    }
    painter->save();
    painter->setOpacity(m_opacity / 255.0);
    painter->drawImage(m_rect.left, m_rect.top, box);
    painter->restore();
}
