/*
 * Gives the originals list one line per record key, all of one height, and announces resets and
 * removals to the attached views.
 */
#include "match/RSOrgListModel.h"

#include <QSize>
#include <algorithm>

int CRSOrgListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant CRSOrgListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == KeyRole)
        return m_keys[size_t(index.row())];
    if (role == Qt::SizeHintRole)
        return QSize(1, m_height);
    return {};
}

void CRSOrgListModel::Reset(std::vector<int32_t> keys, int height) {
    beginResetModel();
    m_keys = std::move(keys);
    m_height = height;
    endResetModel();
}

void CRSOrgListModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_keys.erase(m_keys.begin() + row);
    endRemoveRows();
}

int32_t CRSOrgListModel::KeyAt(int row) const {
    return row >= 0 && row < rowCount() ? m_keys[size_t(row)] : -1;
}

int CRSOrgListModel::RowOfKey(int32_t key) const {
    const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    return found != m_keys.end() && *found == key ? int(found - m_keys.begin()) : -1;
}
