#pragma once

#include <QStyledItemDelegate>

class CRSOrgControl;

// Paints each line of the originals list as the list's card, straight into the view's
// backing store, and sizes it by the line's height.
class CRSOrgCardDelegate : public QStyledItemDelegate {
public:
    explicit CRSOrgCardDelegate(CRSOrgControl& list) : m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CRSOrgControl& m_list;
};
