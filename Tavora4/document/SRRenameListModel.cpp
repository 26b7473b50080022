/*
 * Presents the caller's rename entries as a table of two columns. The entries are held by
 * reference, so they must outlive the model, and whoever changes them has to call Refresh.
 * Pictures are fetched in data when a view asks and are cached by row.
 */
#include "document/SRRenameListModel.h"

CSRRenameListModel::CSRRenameListModel(std::vector<SRenameEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent), m_entries(entries) {}

CSRRenameListModel::~CSRRenameListModel() = default;

void CSRRenameListModel::Refresh() {
    beginResetModel();
    // The keys are row numbers, which may stand for other entries after a change.
    m_pictures.clear();
    endResetModel();
}

void CSRRenameListModel::SetHeaders(const QString& oldName, const QString& newName) {
    m_headers[0] = oldName;
    m_headers[1] = newName;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

int CSRRenameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

int CSRRenameListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant CSRRenameListModel::data(const QModelIndex& index, int role) const {
    // The list may have shrunk since the view got this index.
    if (!index.isValid() || size_t(index.row()) >= m_entries.size())
        return {};
    const SRenameEntry& entry = m_entries[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return entry.OldName;
        return entry.State ? QString::fromUtf16(DuplicateMark) + entry.NewName : entry.NewName;
    }
    if (role == Qt::DecorationRole && index.column() == 0 && m_picture) {
        auto [at, added] = m_pictures.try_emplace(index.row());
        // The callback runs once per row, even when it gave an empty picture.
        if (added)
            at->second = m_picture(entry);
        return at->second;
    }
    return {};
}

QVariant CSRRenameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
        return m_headers[section];
    return {};
}
