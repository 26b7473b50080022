#include "controls/ColorSel.h"

#include "KSPIPWndGadget.h"
#include "TQGUIWinDefs.h"

#include <QEvent>
#include <QPainter>

CColorSel::CColorSel(QWidget* parent) : QWidget(parent) {}

CColorSel::~CColorSel() = default;

void CColorSel::SetColor(COLORREF color) {
    m_color = color;
    update();
}

void CColorSel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor highlight = QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor shadow = QColorOf(GetSysColor(COLOR_BTNSHADOW));
    if (isEnabled()) {
        painter.fillRect(rect(), QColorOf(m_color));
        KSPIPWndGadget::Draw3dRect(painter, rect(), highlight, shadow);
    } else {
        painter.fillRect(rect(), QColorOf(GetSysColor(COLOR_BTNFACE)));
        KSPIPWndGadget::Draw3dRect(painter, rect(), shadow, highlight);
    }
}

void CColorSel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
