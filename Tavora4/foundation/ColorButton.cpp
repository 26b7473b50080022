/*
 * Paints the whole button face itself in three passes: frame, colour swatch, caption. The order
 * matters, because the frame pass fills the background and returns the rectangle the swatch pass
 * uses, and the swatch pass stores the width from which the caption takes its left edge. The
 * pressed state is read once per paint and handed to each pass, so all parts shift together.
 */
#include "foundation/ColorButton.h"

#include <QApplication>
#include <QPainter>

namespace {

QColor FromColorRef(COLORREF colour) {
    // The lowest byte is red and the third is blue, which makes 0xFF0000 pure blue.
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// A one-pixel line from (x1, y1) to (x2, y2), both ends included.
void Line(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2) {
    painter.setPen(colour);
    painter.drawLine(x1, y1, x2, y2);
}

// A 3-D rectangle: topLeft colour on its top and left edges, bottomRight on the others.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to the second colour.
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
}

} // namespace

// The caption uses the application font as it is at construction, not the widget's own font.
CColorButton::CColorButton(QWidget* parent) : QPushButton(parent), m_font(QApplication::font()) {}

CColorButton::~CColorButton() = default;

QRect CColorButton::DrawFrame(QPainter& painter, bool pressed) const {
    const QPalette& pal = palette();
    QRect r = rect();
    painter.fillRect(r, pal.color(QPalette::Button));
    painter.setPen(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    // With focus the edge moves inward and the black outline stays visible all round. Without it,
    // on a 100 x 30 button, the edge covers 99 x 29 pixels and only the outline's right and bottom
    // sides remain.
    r = hasFocus() ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1);
    if (pressed) {
        Line(painter, pal.color(QPalette::Dark), r.left(), r.bottom(), r.left(), r.top());
        Line(painter, pal.color(QPalette::Dark), r.left(), r.top(), r.right(), r.top());
    } else {
        Draw3dRect(painter, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    }
    return r;
}

void CColorButton::DrawSwatch(QPainter& painter, const QRect& frame, bool pressed) {
    const QPalette& pal = palette();
    const int height = this->height();
    // The width follows the current height at each paint: at height 25 it is 30, so the swatch
    // spans 4 to 33 across and 4 to 19 down, both ends included.
    m_nSwatchWidth = 2 * height - 20;
    QRect swatch(QPoint(4, 4), QPoint(4 + m_nSwatchWidth - 1, height - 5 - 1));
    if (pressed)
        swatch.translate(2, 2);
    Draw3dRect(painter, swatch, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    if (pressed)
        Line(painter, pal.color(QPalette::Dark), swatch.left(), frame.bottom(), frame.right() - 1,
             frame.bottom());
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), FromColorRef(m_clrColor));
}

void CColorButton::DrawCaption(QPainter& painter, bool pressed) const {
    const QPalette& pal = palette();
    QRect r = rect().adjusted(0, 0, 0, -1);
    if (pressed)
        r.translate(2, 2);
    // A swatch 30 wide puts the text at 40, six pixels clear of the swatch; pressed, both move by
    // 2.
    r.setLeft(r.left() + m_nSwatchWidth + 10);
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    const int textTop = r.top() + (r.height() - metrics.height()) / 2;
    if (!isEnabled()) {
        // A disabled caption shows no mnemonic: every ampersand goes.
        painter.setPen(pal.color(QPalette::Disabled, QPalette::Text));
        painter.drawText(QRect(r.left(), textTop, r.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text().remove(u'&'));
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(r, flags, text());
    if (hasFocus()) {
        // The measured text rectangle grows by one pixel on each side so that the dots do not
        // touch the letters. The last adjustment allows for drawRect painting one pixel beyond the
        // given width and height.
        QRect focus = painter.boundingRect(r, flags, text()).adjusted(-1, -1, 1, 1);
        focus.moveTop(textTop - 1);
        painter.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
}

void CColorButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const bool pressed = isDown();
    const QRect frame = DrawFrame(painter, pressed);
    DrawSwatch(painter, frame, pressed);
    DrawCaption(painter, pressed);
}
