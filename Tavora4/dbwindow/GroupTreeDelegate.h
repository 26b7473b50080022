#pragma once

#include <QStyledItemDelegate>

// Paints the category colours only on items that are neither selected, focused nor under
// the mouse; those keep the palette's colours. The item of a drag's drop highlight is
// painted as selected.
class CGroupTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
