#pragma once

#include <QStyledItemDelegate>

class CCheckTreeCtrl;

// Draws a check tree's item: the state image, the icon and the text; a colour-coded
// category on its colour, and the green marker right of the text of a collapsed item
// with checked items below it.
class CCheckTreeDelegate : public QStyledItemDelegate {
public:
    explicit CCheckTreeDelegate(CCheckTreeCtrl* tree);

    // Where an item drawn in itemRect shows its state image: the hit area of a click.
    static QRect StateImageRect(const QRect& itemRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The rectangle of the item's text: the text with 2 pixels on either side, the item's
    // full height. Colour coding fills it; the marker lies right of it.
    QRect TextRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    CCheckTreeCtrl* m_pTree;
};
