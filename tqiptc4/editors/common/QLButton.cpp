/*
 * Paints a picture button entirely by itself: background, frame, picture, then focus line.
 * SetBitmaps loads and recolours both pictures in advance, so paintEvent just picks one by the
 * enabled state. Until SetBitmaps is called the pictures are null and only the background, frame
 * and focus line are drawn.
 */
#include "QLButton.h"

#include "EditorBitmaps.h"
#include "TQXPSupport.h"

#include <QPainter>

namespace tqeditors {

namespace {

COLORREF ToColorref(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

QColor FromColorref(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// The top and left edges in one colour, the bottom and right in the other.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    // The light edges stop one pixel short, leaving the top right and bottom left corners to the
    // second colour.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
}

} // namespace

CQLButton::CQLButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The owner drawing must not be themed over; this desktop never themes per window.
    CTQXPSupport support;
    if (support.IsThemingAvailable())
        support.DisableTheme(this);
}

void CQLButton::SetBitmaps(uint32_t enabledId, COLORREF background, uint32_t disabledId) {
    m_enabledId = enabledId;
    m_disabledId = disabledId ? disabledId : enabledId;
    m_background = background;
    constexpr COLORREF lightGrey = RGB(192, 192, 192);
    m_enabled = MapBitmapColour(LoadEditorBitmap(m_enabledId), lightGrey, m_background);
    // The button face is read from the palette here, once; after a palette change the disabled
    // picture keeps the old colour until SetBitmaps is called again.
    m_disabled = MapBitmapColour(LoadEditorBitmap(m_disabledId), lightGrey,
                                 ToColorref(palette().color(QPalette::Button)));
    update();
}

// Three pixels on each side: two for the frame and one for the focus line. A 14 x 14 picture gives
// 20 x 20 and is drawn from 3 to 16, between focus lines at 2 and 17.
QSize CQLButton::sizeHint() const { return m_enabled.size() + QSize(6, 6); }

void CQLButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, isEnabled() ? FromColorref(m_background) : palette().color(QPalette::Button));
    DrawFrame(painter, client);
    // The picture stays where it is when the button is pressed.
    const QImage& image = isEnabled() ? m_enabled : m_disabled;
    if (!image.isNull())
        painter.drawImage((client.width() - image.width()) / 2, (client.height() - image.height()) / 2, image);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, hence -3 on the far sides against 2 on the near ones.
        painter.drawRect(client.adjusted(2, 2, -3, -3));
    }
}

// Pressed, the button shows just a dark line at the left and top. Otherwise two nested rectangles
// with swapped colours give the etched look; rect is passed by value, so shrinking it for the
// inner one does not affect the caller.
void CQLButton::DrawFrame(QPainter& painter, QRect rect) const {
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    if (isDown()) {
        painter.setPen(shadow);
        painter.drawLine(rect.bottomLeft(), rect.topLeft());
        painter.drawLine(rect.topLeft(), rect.topRight());
        return;
    }
    Draw3dRect(painter, rect, shadow, highlight);
    rect.adjust(1, 1, -1, -1);
    Draw3dRect(painter, rect, highlight, shadow);
}

} // namespace tqeditors
