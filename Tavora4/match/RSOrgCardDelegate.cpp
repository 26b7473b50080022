#include "match/RSOrgCardDelegate.h"

#include "match/RSOrgControl.h"

#include <QPainter>

void CRSOrgCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    m_list.DrawItem(*painter, index.row(), option.rect, option.state & QStyle::State_Selected);
    painter->restore();
}

QSize CRSOrgCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(option.rect.width(), index.data(Qt::SizeHintRole).toSize().height());
}
