/*
 * Paints the tip's gradient, black frame and optional inner edge, and keeps the HTML control laid
 * out inside them. SetSize and resizeEvent both go through PlaceControl, so the control follows
 * the window however it is resized.
 */
#include "TQToolTipWindow.h"

#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"

#include <QPainter>

namespace {

constexpr int kControlInset = 4;

} // namespace

CTQToolTipWindow::CTQToolTipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint),
                                       m_control(this) {
    // The desktop's compositor gives tip windows their shadow; none is drawn here.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The gradient covers the whole area, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_control.SetScrollBars(false);
    m_control.SetTransparent(true);
    m_control.setFocusPolicy(Qt::NoFocus);
    PlaceControl();
}

void CTQToolTipWindow::SetSize(const QSize& size) {
    resize(size);
    PlaceControl();
}

void CTQToolTipWindow::PlaceControl() {
    m_control.setGeometry(rect().adjusted(kControlInset, kControlInset, -kControlInset,
                                          -kControlInset));
}

void CTQToolTipWindow::SetColors(COLORREF first, COLORREF second, bool innerFrame) {
    m_first = first;
    m_second = second;
    m_innerFrame = innerFrame;
    update();
}

void CTQToolTipWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CRect client = CRect::FromQRect(rect());
    CTQPaintManager::Instance().GradientFill(&painter, client, m_first, m_second, false);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, so a
    // window of 100 by 50 needs one of 99 by 49.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_innerFrame)
        return;
    const QRect inner = rect().adjusted(1, 1, -2, -2);
    const QColor light = QColorOf(CTQPaintManager::LightenColor(m_first, 30));
    const QColor dark = QColorOf(CTQPaintManager::DarkenColor(m_second, 100));
    painter.setPen(light);
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    // The dark lines come after the light ones and so take the two corners they share, at the
    // bottom left and top right.
    painter.setPen(dark);
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

void CTQToolTipWindow::resizeEvent(QResizeEvent*) {
    PlaceControl();
}

void CTQToolTipWindow::focusInEvent(QFocusEvent*) {
    m_control.setFocus();
}
