#include "controls/RecordListModel.h"

#include <algorithm>

CRecordListModel::CRecordListModel(QObject* parent) : QAbstractListModel(parent) {}

CRecordListModel::~CRecordListModel() = default;

void CRecordListModel::SetEntries(std::vector<SEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void CRecordListModel::Clear() {
    SetEntries({});
}

int CRecordListModel::RowOf(uint32_t oid) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [oid](const SEntry& e) { return e.oid == oid; });
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

int CRecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const SEntry& entry = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.text;
    case Qt::UserRole:
        return entry.oid;
    default:
        return {};
    }
}
