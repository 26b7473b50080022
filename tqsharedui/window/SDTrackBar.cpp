/*
 * A vertical strip for dragging that does not move itself: a drag shows a rubber band over the
 * parent, and the release removes it and hands the distance in pixels to OnDragged, which decides
 * what to do with it. Press, move and release share the dragging flag, the start position and the
 * band.
 */
#include "SDTrackBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>

CSDTrackBar::CSDTrackBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SDTracker"));
    setCursor(Qt::SizeHorCursor);
    resize(Width, height());
}

CSDTrackBar::~CSDTrackBar() = default;

void CSDTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    const int right = width() - 1;
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(1, 0, 1, height() - 1);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(right - 1, 0, right - 1, height() - 1);
    painter.setPen(Qt::black);
    painter.drawLine(right, 0, right, height() - 1);
}

int CSDTrackBar::Offset(int parentX) const {
    const int parentWidth = parentWidget() ? parentWidget()->width() : width();
    // In a parent 500 wide, a strip 5 wide at x 200 may go from -200 to 295, so it stays inside.
    const int smallest = -x();
    const int largest = parentWidth - (x() + width());
    // std::clamp needs its bounds in order; the inner max ensures that when the strip is wider
    // than its parent.
    return std::clamp(parentX - m_startX, smallest, std::max(smallest, largest));
}

void CSDTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !parentWidget())
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Kept in parent coordinates, the same ones Offset compares with later.
    m_startX = mapToParent(event->position().toPoint()).x();
    m_band = std::make_unique<QRubberBand>(QRubberBand::Line, parentWidget());
    m_band->setGeometry(geometry().adjusted(1, 0, -1, 0));
    m_band->show();
}

void CSDTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const int offset = Offset(mapToParent(event->position().toPoint()).x());
    m_band->setGeometry(geometry().adjusted(1, 0, -1, 0).translated(offset, 0));
}

void CSDTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The drag is over before the callback runs, as that may rearrange the widgets.
    m_dragging = false;
    m_band.reset();
    const int offset = Offset(mapToParent(event->position().toPoint()).x());
    if (OnDragged)
        OnDragged(offset);
}

void CSDTrackBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnDoubleClicked)
        OnDoubleClicked();
}
