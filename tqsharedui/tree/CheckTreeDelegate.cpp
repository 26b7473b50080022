/*
 * Paints one tree row from left to right as state box, icon, text and marker, and measures it for
 * the view. The images, category colours and marker decision come from the control, so this code
 * only lays them out. Painting and measuring share TextRect, which keeps the two in step.
 */
#include "CheckTreeDelegate.h"

#include "CheckTreeCtrl.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kStateWidth = 16;
constexpr int kGap = 2;
// Room right of the text for the marker of checked items below a collapsed item.
constexpr int kMarkerRoom = 10;

QFont ItemFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : option.font;
}

} // namespace

CCheckTreeDelegate::CCheckTreeDelegate(CCheckTreeCtrl* tree) : QStyledItemDelegate(tree), m_pTree(tree) {}

// Shared with the control's mouse handling, so the clickable area is exactly the painted box. In a
// row at top 100 with height 22 it starts at 103.
QRect CCheckTreeDelegate::StateImageRect(const QRect& itemRect) {
    return {itemRect.left(), itemRect.top() + (itemRect.height() - 16) / 2, kStateWidth, 16};
}

// With box and a 16 pixel icon in a row starting at 0, the text area begins at 16 + 16 + 2 = 34.
// Its width includes a gap on both sides.
QRect CCheckTreeDelegate::TextRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    int left = option.rect.left();
    if (m_pTree->StateImage(index))
        left += kStateWidth;
    if (const QImage* image = m_pTree->ItemImage(index))
        left += image->width() + kGap;
    const int width = QFontMetrics(ItemFont(option, index)).horizontalAdvance(index.data().toString());
    return {left, option.rect.top(), width + 2 * kGap, option.rect.height()};
}

void CCheckTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    const QRect& rect = option.rect;
    int left = rect.left();
    if (const QImage* state = m_pTree->StateImage(index)) {
        painter->drawImage(StateImageRect(rect).topLeft(), *state);
        left += kStateWidth;
    }
    if (const QImage* image = m_pTree->ItemImage(index))
        painter->drawImage(QPoint(left, rect.top() + (rect.height() - image->height()) / 2), *image);

    const QRect text = TextRect(option, index);
    const bool selected = option.state & QStyle::State_Selected;
    QColor background;
    QColor colour = option.palette.color(QPalette::Text);
    if (selected) {
        background = option.palette.color(QPalette::Highlight);
        colour = option.palette.color(QPalette::HighlightedText);
    } else if (!(option.state & QStyle::State_HasFocus)) {
        m_pTree->CategoryColours(index, background, colour);
    }
    if (background.isValid())
        painter->fillRect(text, background);
    painter->setFont(ItemFont(option, index));
    painter->setPen(colour);
    painter->drawText(text.adjusted(kGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data().toString());

    if (m_pTree->ShowsCheckedMarker(index)) {
        const int mid = text.top() + text.height() / 2;
        const int right = text.left() + text.width();
        // The marker ends 8 pixels right of the text, inside the 10 that sizeHint reserves.
        const QRect marker(QPoint(right + 2, mid - 3), QSize(6, 7));
        painter->fillRect(marker, QColor(0, 255, 0));
        painter->setPen(Qt::black);
        painter->setBrush(Qt::NoBrush);
        // A one pixel pen draws a rectangle one larger each way, hence the reduction.
        painter->drawRect(marker.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize CCheckTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect text = TextRect(option, index);
    const int height = std::max(16, QFontMetrics(ItemFont(option, index)).height()) + 2;
    // QRect's right edge is the last pixel inside, so 1 is added to get a width.
    return {text.right() - option.rect.left() + 1 + kMarkerRoom, height};
}
