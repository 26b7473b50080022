#include "TreeItemSort.h"

#include <QItemSelectionModel>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>
#include <vector>

namespace {

// Taking children out of a tree forgets which of them and their descendants were
// expanded or selected; these are noted before and given back after.
struct SViewState {
    std::vector<QTreeWidgetItem*> expanded;
    std::vector<QTreeWidgetItem*> selected;
    QTreeWidgetItem* current = nullptr;
};

// The model index of an item of the tree, found through its ancestors' rows.
QModelIndex IndexOf(QTreeWidget& tree, QTreeWidgetItem* item) {
    QTreeWidgetItem* const parent = item->parent();
    if (!parent)
        return tree.model()->index(tree.indexOfTopLevelItem(item), 0);
    return tree.model()->index(parent->indexOfChild(item), 0, IndexOf(tree, parent));
}

// Walked by rows: asking an item itself for its state looks its row up among all its
// siblings, which for thousands of children makes the walk quadratic.
void NoteSubtree(QTreeWidget& tree, const QModelIndex& index, QTreeWidgetItem* item, SViewState& state) {
    if (tree.isExpanded(index))
        state.expanded.push_back(item);
    if (tree.selectionModel()->isSelected(index))
        state.selected.push_back(item);
    for (int i = 0; i < item->childCount(); ++i)
        NoteSubtree(tree, tree.model()->index(i, 0, index), item->child(i), state);
}

} // namespace

void SortTreeItemChildren(QTreeWidgetItem* parent,
                          const std::function<int(const QTreeWidgetItem*, const QTreeWidgetItem*)>& compare) {
    if (!parent || parent->childCount() < 2)
        return;
    std::vector<QTreeWidgetItem*> children;
    children.reserve(size_t(parent->childCount()));
    for (int i = 0; i < parent->childCount(); ++i)
        children.push_back(parent->child(i));
    const auto less = [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return compare(a, b) < 0;
    };
    if (std::is_sorted(children.begin(), children.end(), less))
        return;
    std::stable_sort(children.begin(), children.end(), less);
    ReorderTreeItemChildren(parent, children);
}

void ReorderTreeItemChildren(QTreeWidgetItem* parent, const std::vector<QTreeWidgetItem*>& children) {
    QTreeWidget* const tree = parent->treeWidget();
    SViewState state;
    if (tree) {
        const QModelIndex under = parent == tree->invisibleRootItem() ? QModelIndex() : IndexOf(*tree, parent);
        for (int i = 0; i < parent->childCount(); ++i)
            NoteSubtree(*tree, tree->model()->index(i, 0, under), parent->child(i), state);
        state.current = tree->currentItem();
    }
    // The taken list is dropped: the new order goes back instead.
    static_cast<void>(parent->takeChildren());
    parent->addChildren(QList<QTreeWidgetItem*>(children.begin(), children.end()));
    for (QTreeWidgetItem* item : state.expanded)
        item->setExpanded(true);
    for (QTreeWidgetItem* item : state.selected)
        item->setSelected(true);
    if (tree && state.current && state.current->treeWidget() == tree)
        tree->setCurrentItem(state.current, 0, QItemSelectionModel::NoUpdate);
}

int CompareCategorySortInfo(int32_t positionA, const QString& nameA, int32_t positionB,
                            const QString& nameB) {
    if (positionA != positionB)
        return positionA < positionB ? -1 : 1;
    return QString::compare(nameA, nameB, Qt::CaseInsensitive);
}
