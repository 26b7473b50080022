/*
 * Shows a colour picture stretched over the widget and reports the colour under the mouse through
 * the ColorPicked callback, on a left click and while dragging. Painting and picking share the
 * scaled image from Drawn, so both see the same pixels.
 */
#include "controls/ColorPicker.h"

#include "KSPIPWndGadget.h"
#include "TQGUIWinDefs.h"
#include "controls/ControlPictures.h"

#include <QMouseEvent>
#include <QPainter>

CColorPicker::CColorPicker(QWidget* parent)
    : QWidget(parent), m_picture(ControlPictures::Load(PictureId).convertToFormat(QImage::Format_RGB32)) {
    setCursor(Qt::CrossCursor);
}

CColorPicker::~CColorPicker() = default;

const QImage& CColorPicker::Drawn() {
    // Stretched without smoothing, as a plain copy of the picture's pixels; kept until
    // the size changes so that a pick reads what the screen shows.
    if (m_drawn.size() != size() && !m_picture.isNull() && !size().isEmpty())
        m_drawn = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Null when the picture could not be loaded: painting then draws nothing and PickAt finds no
    // valid point.
    return m_drawn;
}

void CColorPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled()) {
        painter.fillRect(rect(), QColorOf(GetSysColor(COLOR_BTNFACE)));
        KSPIPWndGadget::Draw3dRect(painter, rect(), QColorOf(GetSysColor(COLOR_BTNSHADOW)),
                                   QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
        return;
    }
    painter.drawImage(0, 0, Drawn());
}

void CColorPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().toPoint());
}

void CColorPicker::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().toPoint());
}

void CColorPicker::PickAt(QPoint point) {
    const QImage& drawn = Drawn();
    // The outermost pixel is left out, so a widget 100 wide accepts x from 1 to 98. A drag can
    // also report points outside the widget, and calling an unset callback would throw.
    if (!rect().adjusted(1, 1, -1, -1).contains(point) || !drawn.valid(point) || !ColorPicked)
        return;
    ColorPicked(ColorRefOf(drawn.pixelColor(point)));
}

void CColorPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The disabled state draws an empty frame instead of the picture.
    if (event->type() == QEvent::EnabledChange)
        update();
}
