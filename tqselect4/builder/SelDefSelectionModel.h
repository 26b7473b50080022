#pragma once

#include <QItemSelectionModel>
#include <functional>

// The criteria tree's selection: every change of the current item, by mouse, key or
// program, first asks whether the shown page may be left, and is dropped when not.
class CSelDefSelectionModel : public QItemSelectionModel {
public:
    using Asker = std::function<bool(const QModelIndex& next)>;

    CSelDefSelectionModel(QAbstractItemModel* model, QObject* parent);

    void SetAsker(Asker asker) { m_ask = std::move(asker); }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    // Whether the current item may become next; asks only when it changes.
    bool MayMoveTo(const QModelIndex& next);

    Asker m_ask;
};
