/*
 * Guards both ways a view changes its selection model. setCurrentIndex leaves its answer in
 * m_refused and the next select call uses it up, so the current cell has to be moved before the
 * selection.
 */
#include "VSFlexGridSelection.h"

CVSFlexGridSelection::CVSFlexGridSelection(QAbstractItemModel* model, CurrentAsker current,
                                           SelectionAsker selection)
    : QItemSelectionModel(model), m_askCurrent(std::move(current)),
      m_askSelection(std::move(selection)) {}

void CVSFlexGridSelection::setCurrentIndex(const QModelIndex& index,
                                           QItemSelectionModel::SelectionFlags command) {
    m_refused = index != currentIndex() && !m_askCurrent(index);
    if (!m_refused)
        QItemSelectionModel::setCurrentIndex(index, command);
}

void CVSFlexGridSelection::select(const QItemSelection& selection,
                                  QItemSelectionModel::SelectionFlags command) {
    // Asking only about a real difference spares the handler a question when the same cells are
    // selected again.
    const bool changes = command != QItemSelectionModel::NoUpdate && selection != this->selection();
    if (m_refused || (changes && !m_askSelection(selection))) {
        m_refused = false;
        return;
    }
    QItemSelectionModel::select(selection, command);
}
