#include "dbwindow/GroupTreeDelegate.h"

void CGroupTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QStyle::State marked = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
    if (!(option->state & marked))
        return;
    option->backgroundBrush = QBrush();
    if (const QWidget* widget = option->widget)
        option->palette = widget->palette();
}
