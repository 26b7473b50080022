#pragma once

#include <QStyledItemDelegate>

class CDBRepoTree;

// Paints an item of the folder tree: its state picture beside its folder picture, then
// picture and text. An item about to be painted for the first time has its kept data
// computed by the tree first.
class CDBRepoTreeDelegate : public QStyledItemDelegate {
public:
    static constexpr int StateWidth = 16;

    explicit CDBRepoTreeDelegate(CDBRepoTree& tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CDBRepoTree& m_tree;
};
