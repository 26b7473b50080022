#include "propui/PropDBGridModel.h"

#include <algorithm>

CPropDBGridModel::CPropDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CPropDBGridModel::SetCellText(CellText cellText) {
    m_cellText = std::move(cellText);
    Refresh();
}

void CPropDBGridModel::SetGridSize(int rows, int columns) {
    beginResetModel();
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    endResetModel();
}

QString CPropDBGridModel::Text(int row, int column) const {
    if (!m_cellText || row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return QString();
    return m_cellText(row, column);
}

void CPropDBGridModel::Refresh() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int CPropDBGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_rows - 1, 0);
}

int CPropDBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_columns - 1, 0);
}

QVariant CPropDBGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return Text(index.row() + 1, index.column() + 1);
}

QVariant CPropDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    return orientation == Qt::Horizontal ? Text(0, section + 1) : Text(section + 1, 0);
}

Qt::ItemFlags CPropDBGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CPropDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_editable || !m_cellEdit || !index.isValid() || role != Qt::EditRole)
        return false;
    if (!m_cellEdit(index.row() + 1, index.column() + 1, value.toString()))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
}
