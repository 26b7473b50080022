/*
 * Turns a left-button drag into a single message to the parent. A press builds a tracker from the
 * current geometry and margins, moves feed it and shift a rubber-band line, and the release sends
 * the offset. An engaged m_tracker is the sign that a drag is under way, so the move, release and
 * Escape handlers test it first.
 */
#include "match/RSTrackBar.h"

#include "KSWindowMessageEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

CRSTrackBar::CRSTrackBar() {
    // Qt no longer erases the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateCursor();
}

CRSTrackBar::~CRSTrackBar() = default;

void CRSTrackBar::SetHorizontal(bool horizontal) {
    m_bHorizontal = horizontal;
    UpdateCursor();
    // Before the widget is created there is nothing to repaint, and the change is not counted.
    if (testAttribute(Qt::WA_WState_Created)) {
        ++m_nOrientationRepaints;
        update();
    }
}

void CRSTrackBar::UpdateCursor() {
    setCursor(m_bHorizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

// A face-coloured bar in a black frame with a raised edge inside it across the bar.
void CRSTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Button));
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the -1.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    area = m_bHorizontal ? area.adjusted(0, 1, 0, -1) : area.adjusted(1, 0, -1, 0);
    if (area.width() < 2 || area.height() < 2)
        return;
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
}

// The bounds keep the bar inside the parent's client area less its margins, in the bar's
// own coordinates.
CTBTracker CRSTrackBar::MakeTracker() const {
    const QWidget* parent = parentWidget();
    const QRect bar = geometry();
    const QRect area = parent ? parent->rect() : bar;
    // QRect::bottom() is top + height - 1, hence the + 1 on both sides. With a parent 400 high, a
    // bar 6 high at 100 and margins of 20 and 30, the bounds are 20 - 100 = -80 and 370 - 106 =
    // 264.
    if (m_bHorizontal)
        return CTBTracker(rect(), m_margins.top + area.top() - bar.top(),
                          area.bottom() + 1 - m_margins.bottom - (bar.bottom() + 1), true);
    return CTBTracker(rect(), m_margins.left + area.left() - bar.left(),
                      area.right() + 1 - m_margins.right - (bar.right() + 1), false);
}

void CRSTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_tracker.emplace(MakeTracker());
    m_pressAt = event->position().toPoint();
    // A release without a move then yields distance 0.
    m_tracked = m_tracker->StartRect();
}

void CRSTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracker)
        return;
    ShowTracked(m_tracker->Track(event->position().toPoint() - m_pressAt));
}

// The drag is shown as a line in the parent where the bar would land.
void CRSTrackBar::ShowTracked(const QRect& tracked) {
    m_tracked = tracked;
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (!m_line)
        m_line = std::make_unique<QRubberBand>(QRubberBand::Line, parent);
    // The line is a child of the parent, so the bar's coordinates must be mapped.
    m_line->setGeometry(QRect(mapToParent(tracked.topLeft()), tracked.size()));
    m_line->show();
}

// The parent hears the distance dragged; a press released where it started sends nothing.
void CRSTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracker || event->button() != Qt::LeftButton)
        return;
    const QRect start = m_tracker->StartRect();
    const int distance = m_bHorizontal ? m_tracked.top() - start.top() : m_tracked.left() - start.left();
    // StartRect must be read before this call resets the tracker. Ending the drag before sending
    // means the parent's handler finds no drag in progress.
    EndDrag();
    if (distance != 0)
        KSWindowMessageEvent::Send(parentWidget(), MovedMessage, uintptr_t(intptr_t(distance)), 0);
}

void CRSTrackBar::keyPressEvent(QKeyEvent* event) {
    // Escape drops the drag silently; the later release finds no tracker and returns.
    if (m_tracker && event->key() == Qt::Key_Escape) {
        EndDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRSTrackBar::EndDrag() {
    m_tracker.reset();
    if (m_line)
        m_line->hide();
}

// Does not call the base handler, which would pass the event to mousePressEvent and start a drag.
void CRSTrackBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        KSWindowMessageEvent::Send(parentWidget(), DoubleClickMessage, 0, 0);
}
