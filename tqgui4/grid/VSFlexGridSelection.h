#pragma once

#include <QItemSelectionModel>
#include <functional>

// The current cell and selection of a grid's view, changed only when the grid's
// BeforeRowColChange and BeforeSelChange handlers let them: each asker gets the new
// current index or selection and answers false to refuse it. A selection that comes with
// a refused move of the current cell is refused too.
class CVSFlexGridSelection : public QItemSelectionModel {
public:
    using CurrentAsker = std::function<bool(const QModelIndex& current)>;
    using SelectionAsker = std::function<bool(const QItemSelection& selection)>;

    CVSFlexGridSelection(QAbstractItemModel* model, CurrentAsker current,
                         SelectionAsker selection);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    CurrentAsker m_askCurrent;
    SelectionAsker m_askSelection;
    bool m_refused = false;
};
