/*
 * Adjusts each item's style option before painting so that marked items show the widget's own
 * colours instead of category colours.
 */
#include "dbwindow/GroupTreeDelegate.h"

#include "dbwindow/GroupTree.h"

void CGroupTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The drop highlight is drawn as a selection.
    if (const auto* tree = dynamic_cast<const CGroupTree*>(option->widget);
        tree && tree->GetDropHilite() != 0 && index.data(Qt::UserRole).toUInt() == tree->GetDropHilite())
        option->state |= QStyle::State_Selected;
    // Tested after the drop highlight has set State_Selected, so the highlighted item loses its
    // category colours too.
    const QStyle::State marked = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
    if (!(option->state & marked))
        return;
    option->backgroundBrush = QBrush();
    if (const QWidget* widget = option->widget)
        option->palette = widget->palette();
}
