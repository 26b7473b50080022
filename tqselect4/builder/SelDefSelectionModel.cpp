#include "builder/SelDefSelectionModel.h"

CSelDefSelectionModel::CSelDefSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {}

bool CSelDefSelectionModel::MayMoveTo(const QModelIndex& next) {
    const QModelIndex current = currentIndex();
    if (next.sibling(next.row(), 0) == current.sibling(current.row(), 0))
        return true;
    return !m_ask || m_ask(next);
}

void CSelDefSelectionModel::setCurrentIndex(const QModelIndex& index,
                                            QItemSelectionModel::SelectionFlags command) {
    if (!MayMoveTo(index))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void CSelDefSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    select(QItemSelection(index, index), command);
}

void CSelDefSelectionModel::select(const QItemSelection& selection,
                                   QItemSelectionModel::SelectionFlags command) {
    const QModelIndexList indexes = selection.indexes();
    if ((command & QItemSelectionModel::Select) && !indexes.isEmpty()) {
        const QModelIndex next = indexes.front();
        const QModelIndex current = currentIndex();
        if (next.sibling(next.row(), 0) != current.sibling(current.row(), 0)) {
            // A selection that passes the current item by: it becomes current first.
            if (!MayMoveTo(next))
                return;
            QItemSelectionModel::setCurrentIndex(next, QItemSelectionModel::NoUpdate);
        }
    }
    QItemSelectionModel::select(selection, command);
}
