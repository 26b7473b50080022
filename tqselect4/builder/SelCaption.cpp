/*
 * Draws the bar with the criterion's title and keeps its check box at the right edge. A user's
 * click goes out through OnSwitched, while SetCheck changes the box silently, so the owner can
 * mirror a state without hearing it back. A resize moves the box, and a palette change recolours
 * box and bar.
 */
#include "builder/SelCaption.h"

#include "TQWnd.h"
#include "builder/SelectStrings.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

CSelCaption::CSelCaption(QWidget* parent)
    : QWidget(parent), m_checkFont(font()), m_titleFont(QStringLiteral("Arial"), 14) {
    // paintEvent fills the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CTQWnd::SetDlgCtrlID(&m_check, CheckId);
    m_check.setText(SelectStrings::Load(SelectStrings::Enable));
    m_check.setFont(m_checkFont);
    m_check.setFocusPolicy(Qt::TabFocus);
    ApplyColours();
    // setChecked does not emit clicked; with toggled, SetCheck would call OnSwitched too.
    QObject::connect(&m_check, &QCheckBox::clicked, this, [this](bool checked) {
        if (OnSwitched)
            OnSwitched(checked);
    });
    PlaceCheck();
}

CSelCaption::~CSelCaption() = default;

void CSelCaption::SetCaptionText(const QString& text) {
    m_title = text;
    update();
}

void CSelCaption::ShowCheck(bool show) {
    // Kept apart from the box's own visibility, which also reads false while a parent is hidden;
    // paintEvent reserves the box's room by this flag.
    m_checkShown = show;
    m_check.setVisible(show);
    m_check.setEnabled(show);
}

void CSelCaption::SetCheck(bool check) {
    m_check.setChecked(check);
}

void CSelCaption::ApplyColours() {
    QPalette colours = m_check.palette();
    colours.setColor(QPalette::WindowText, palette().color(QPalette::Light));
    colours.setColor(QPalette::Window, palette().color(QPalette::Dark));
    m_check.setPalette(colours);
}

void CSelCaption::PlaceCheck() {
    const QFontMetrics metrics(font());
    // Estimated from the average letter width: six letters of 7 pixels give 6 * 7 + 16 = 58, and
    // in a bar 300 wide the box then starts at 300 - 58 - 6 = 236.
    const int width = int(m_check.text().size()) * metrics.averageCharWidth() + 16;
    const int height = metrics.height() + 4;
    m_check.setGeometry(this->width() - width - 6, (this->height() - height) / 2, width, height);
}

void CSelCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Dark));
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setFont(m_titleFont);
    painter.setPen(colours.color(QPalette::Light));
    const int right = m_checkShown ? m_check.geometry().left() : width();
    // With the box at 236 the title gets 228 pixels from 8 on. A bar too narrow for both gives a
    // width of 0, not a negative one.
    const QRect text(8, 0, std::max(0, right - 8), height());
    const QString shown = QFontMetrics(m_titleFont).elidedText(m_title, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CSelCaption::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceCheck();
}

void CSelCaption::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        ApplyColours();
        update();
    }
    QWidget::changeEvent(event);
}
