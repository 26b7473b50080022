#pragma once

#include <QStyledItemDelegate>

class COCCListBox;

// Paints a row of the one-click list as a push button in its item's colours.
class COCCListBoxDelegate : public QStyledItemDelegate {
public:
    explicit COCCListBoxDelegate(COCCListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    COCCListBox* m_list;
};
