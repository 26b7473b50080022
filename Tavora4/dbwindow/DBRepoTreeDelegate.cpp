/*
 * Draws a tree row in two parts: the state picture in a strip StateWidth wide at the left edge,
 * and Qt's standard item drawing shifted right by that strip. sizeHint adds the same strip, so
 * both must change together.
 */
#include "dbwindow/DBRepoTreeDelegate.h"

#include "dbwindow/DBRepoTree.h"

#include <QPainter>

CDBRepoTreeDelegate::CDBRepoTreeDelegate(CDBRepoTree& tree) : m_tree(tree) {}

void CDBRepoTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    CDBRepoTreeModel::SItem* item = CDBRepoTreeModel::ItemOf(index);
    // Comes before the state is read, so that the row is painted with the resolved values.
    m_tree.ResolveItem(item);
    const QPixmap state = m_tree.StatePicture(index.data(CDBRepoTreeModel::StateRole).toInt());
    if (!state.isNull()) {
        // Centres the picture: a row 20 high at top 100 puts a picture 16 high at 102.
        const int top = option.rect.top() + (option.rect.height() - state.height()) / 2;
        painter->drawPixmap(option.rect.left(), top, state);
    }
    QStyleOptionViewItem rest = option;
    rest.rect.setLeft(option.rect.left() + StateWidth);
    // The target of a drag shows as selected, whatever the selection is.
    if (item && item->Kind == CDBRepoTreeModel::FolderNode && item->Oid != 0 &&
        item->Oid == m_tree.GetDropHilite())
        rest.state |= QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, rest, index);
}

QSize CDBRepoTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return QSize(size.width() + StateWidth, std::max(size.height(), StateWidth));
}
