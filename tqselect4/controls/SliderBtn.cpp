#include "controls/SliderBtn.h"

#include "TQWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

CSliderBtn::CSliderBtn(QWidget* parent) : QAbstractButton(parent) {
    // The bar never takes the focus: the page hands it to the edit on every move, and a
    // focus change would end the drag.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // Filled in full in the face colour, so that a move repaints nothing beneath the bar.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

CSliderBtn::~CSliderBtn() = default;

void CSliderBtn::SetRange(int32_t minimum, int32_t maximum, int32_t step) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    update();
}

void CSliderBtn::SetPos(int32_t value, bool) {
    m_value = std::min(std::max(value, m_minimum), m_maximum);
    m_posSet = true;
    update();
}

int32_t CSliderBtn::GetPos() const {
    return m_posSet ? m_value : m_minimum;
}

void CSliderBtn::SetPosFromText(QStringView text, bool redraw) {
    SetPos(LeadingNumber(text), redraw);
}

int32_t CSliderBtn::LeadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulated in 64 bits and held once past the 32-bit limits, however long the text.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i].unicode() - u'0'), limit);
    if (negative)
        return int32_t(std::max(-magnitude, int64_t(std::numeric_limits<int32_t>::min())));
    return int32_t(std::min(magnitude, int64_t(std::numeric_limits<int32_t>::max())));
}

int CSliderBtn::FilledWidth() const {
    const int inner = std::max(0, width() - 2);
    const int64_t span = int64_t(m_maximum) - m_minimum;
    if (!isEnabled() || span <= 0)
        return 0;
    // The proportion in floating point: in whole numbers a range under 100 divides by 0.
    const double percent = std::trunc(double(GetPos()) * 100.0 / double(span));
    const double filled = std::round(double(inner) * std::clamp(percent, 0.0, 100.0) / 100.0);
    return int(filled);
}

QSize CSliderBtn::sizeHint() const {
    return {100, 8};
}

namespace {

// A one-pixel 3-D edge: topLeft on the top and left sides, bottomRight on the others.
void DrawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

} // namespace

void CSliderBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inner, colours.button());
    if (const int filled = FilledWidth(); filled > 0) {
        const QRect part(inner.left(), inner.top(), filled, inner.height());
        painter.fillRect(part, colours.highlight());
        DrawEdge(painter, part, colours.light().color(), colours.dark().color());
    }
    // Sunken round the whole control.
    DrawEdge(painter, rect(), colours.dark().color(), colours.light().color());
}

int32_t CSliderBtn::ValueAt(int x) const {
    if (width() <= 0)
        return m_minimum;
    const double value = std::trunc(double(x) / double(width()) * (double(m_maximum) - double(m_minimum)));
    return int32_t(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

void CSliderBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = true;
    SetPos(ValueAt(int(event->position().x())));
    grabMouse();
    event->accept();
}

void CSliderBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracking)
        return;
    SetPos(ValueAt(int(event->position().x())));
    Notify();
    event->accept();
}

void CSliderBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    EndTracking();
    event->accept();
}

void CSliderBtn::focusInEvent(QFocusEvent*) {
    update();
}

void CSliderBtn::focusOutEvent(QFocusEvent*) {
    if (m_tracking)
        EndTracking();
    update();
}

void CSliderBtn::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}

bool CSliderBtn::event(QEvent* event) {
    // A window going away or losing the input ends a drag as a release would.
    if ((event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate) && m_tracking)
        EndTracking();
    return QAbstractButton::event(event);
}

void CSliderBtn::EndTracking() {
    m_tracking = false;
    releaseMouse();
    SetPos(m_value);
    Notify();
}

void CSliderBtn::Notify() {
    if (PositionChanged)
        PositionChanged(int(CTQWnd::GetDlgCtrlID(this)), int(GetPos()));
}
