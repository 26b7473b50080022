/*
 * Paints a category row by hand: background, name, then focus frame, between saving and restoring
 * the painter. Colours follow the option's palette and state, while the partial flag and the row
 * size are asked of the list.
 */
#include "thumbs/ThumbPropGroupItemDelegate.h"

#include "thumbs/ThumbPropGroupListBox.h"

#include <QPainter>
#include <QStyle>

namespace {

constexpr int TextIndent = 2;

} // namespace

CThumbPropGroupItemDelegate::CThumbPropGroupItemDelegate(CThumbPropGroupListBox& list)
    : QStyledItemDelegate(&list), m_list(list) {}

void CThumbPropGroupItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    painter->save();
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    // Taken from the Active group whatever the window's state, so the selection keeps its colour
    // when the window is inactive.
    painter->fillRect(option.rect, palette.color(QPalette::Active, selected ? QPalette::Highlight
                                                                            : QPalette::Base));
    bool partial = false;
    // A row without a category record, such as the hint in an empty list, makes IsPartial return
    // false and is not greyed.
    const bool grey = m_list.IsPartial(index.row(), partial) && partial;
    // Grey wins over the selection: a selected partial category shows grey text on the highlight.
    const QColor text = grey       ? palette.color(QPalette::Disabled, QPalette::WindowText)
                        : selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                   : palette.color(QPalette::Active, QPalette::Text);
    const QRect textRect = option.rect.adjusted(TextIndent, 0, 0, 0);
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the base part of the option, so the rectangle and state are adjusted
        // afterwards.
        focus.QStyleOption::operator=(option);
        focus.rect = textRect;
        // Some styles draw the focus frame only when this flag is set.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
        m_list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_list);
    }
    painter->restore();
}

QSize CThumbPropGroupItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {m_list.HorizontalExtent(), m_list.ItemHeight()};
}
