#include "propui/TQPropEditor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <functional>

namespace {

const QColor SubRowFill(240, 240, 240);
const QColor ModifiedMark(255, 0, 0);

// The raised edge of a framework 3-D rectangle: light top and left, dark bottom and right.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

// An 11 x 11 button face; pressed ones are sunk (dark top-left edge, content one pixel
// lower and to the right).
QPixmap Face(const QColor& fill, bool pressed, const std::function<void(QPainter&, int)>& mark) {
    QPixmap picture(CTQPropEditor::ButtonSize, CTQPropEditor::ButtonSize);
    picture.fill(fill);
    QPainter painter(&picture);
    const QRect r(0, 0, CTQPropEditor::ButtonSize, CTQPropEditor::ButtonSize);
    if (pressed)
        Draw3dRect(painter, r, QColor(0x80, 0x80, 0x80), Qt::white);
    else
        Draw3dRect(painter, r, Qt::white, QColor(0x80, 0x80, 0x80));
    mark(painter, pressed ? 1 : 0);
    return picture;
}

void Plus(QPainter& painter, int shift) {
    painter.fillRect(QRect(3 + shift, 5 + shift, 5, 1), Qt::black);
    painter.fillRect(QRect(5 + shift, 3 + shift, 1, 5), Qt::black);
}

void Minus(QPainter& painter, int shift) {
    painter.fillRect(QRect(3 + shift, 5 + shift, 5, 1), Qt::white);
}

void Arrow(QPainter& painter, int shift) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawPolygon(QPolygon({QPoint(3 + shift, 2 + shift), QPoint(8 + shift, 5 + shift),
                                  QPoint(3 + shift, 8 + shift)}));
}

void Dots(QPainter& painter, int shift) {
    for (int x : {2, 5, 8})
        painter.fillRect(QRect(x + shift, 7 + shift, 1, 1), Qt::black);
}

} // namespace

void CTQPropEditor::CreateButtonPictures() {
    const QColor face(0xC0, 0xC0, 0xC0);
    m_buttons = {
        Face(face, false, Plus),
        Face(face, true, Plus),
        Face(QColor(255, 0, 0), false, Minus),
        Face(face, true, Minus),
        Face(face, false, Arrow),
        Face(face, true, Arrow),
        Face(QColor(0, 160, 0), false, Dots),
        Face(face, true, Dots),
    };
}

void CTQPropEditor::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    const int height = viewport()->height();
    for (int i = GetTopIndex(), y = 0; i < GetCount() && y < height; ++i) {
        const QRect item(0, y, viewport()->width(), m_entries[size_t(i)].height);
        if (item.intersects(event->rect()))
            DrawRow(painter, i, item);
        y += item.height();
    }
}

void CTQPropEditor::DrawRow(QPainter& painter, int index, const QRect& item) {
    const STQPropEditorItem* row = GetRow(index);
    if (!row)
        return;
    painter.save();
    const bool sub = row->kind == STQPropEditorItem::KindSubRow;
    const QPalette& colours = palette();
    const QColor light = colours.color(QPalette::Light);
    const QColor shadow = colours.color(QPalette::Dark);
    const QRect label(item.left(), item.top(), m_labelWidth, item.height());
    const QRect value(label.right() + 1, item.top(), std::max(0, item.right() - label.right()),
                      item.height());

    painter.fillRect(label, sub ? SubRowFill : colours.color(QPalette::Button));
    Draw3dRect(painter, label, light, shadow);
    if (row->modified)
        painter.fillRect(QRect(label.left(), label.top() + 2, 2, label.height() - 4), ModifiedMark);
    painter.setFont(m_font);
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(QRect(label.left() + 19, label.top() + 4, label.width() - 19, label.height() - 4),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, row->label);
    if (!sub)
        DrawItemButton(painter, index, item, index == m_pressedShown);

    painter.fillRect(value, sub ? SubRowFill : colours.color(QPalette::Base));
    Draw3dRect(painter, item, light, shadow);
    painter.setPen(Qt::black);
    painter.drawLine(value.left(), item.top(), value.left(), item.bottom());
    DrawItemValue(painter, *row, value.adjusted(4, 2, -4, -2));
    painter.restore();
}

void CTQPropEditor::DrawItemButton(QPainter& painter, int index, const QRect& item, bool pressed) {
    const int picture = ButtonIndex(index);
    if (picture < 0)
        return;
    painter.drawPixmap(item.left() + 4, item.top() + 4, m_buttons.at(size_t(picture + (pressed ? 1 : 0))));
}

void CTQPropEditor::RepaintButton(int index, bool pressed) {
    // Qt draws only in a paint: the row's button is drawn pressed until told otherwise.
    m_pressedShown = pressed ? index : -1;
    viewport()->update(GetButtonRect(index));
}

void CTQPropEditor::DrawItemValue(QPainter& painter, const STQPropEditorItem& row, const QRect& area) {
    const QString text = ValueText(row);
    if (text.isEmpty() || area.isEmpty())
        return;
    const bool link = row.column.valueType == CTQProperty::eURL;
    painter.setFont(link ? m_underlined : m_font);
    painter.setPen(link ? m_linkColour : palette().color(QPalette::Text));
    if (row.column.displayHint < 2) {
        const QFontMetrics metrics(painter.font());
        // A path keeps its start and its file name; other texts lose their end.
        const QString shown = metrics.elidedText(text, link ? Qt::ElideMiddle : Qt::ElideRight, area.width());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    } else {
        painter.setClipRect(area, Qt::IntersectClip);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}
