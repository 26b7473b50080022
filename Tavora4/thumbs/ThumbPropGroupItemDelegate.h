#pragma once

#include <QStyledItemDelegate>

class CThumbPropGroupListBox;

// Draws a row of the categories page: the selection colours or the window's, grey text for
// a category that holds only some of the files, the name on one line two pixels in, and
// the focus frame. Every row is as high as the list's rows and as wide as its names.
class CThumbPropGroupItemDelegate : public QStyledItemDelegate {
public:
    explicit CThumbPropGroupItemDelegate(CThumbPropGroupListBox& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CThumbPropGroupListBox& m_list;
};
