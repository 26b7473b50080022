#pragma once

#include <QStyledItemDelegate>

// Paints the category colours only on items that are neither selected, focused nor under
// the mouse; those keep the palette's colours.
class CGroupTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
