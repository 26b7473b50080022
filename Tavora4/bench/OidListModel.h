#pragma once

// The baselines' list model: one row per OID, shown as its number in cells of the
// thumbnail grid's size.
#include <QAbstractListModel>
#include <QSize>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class COidListModel : public QAbstractListModel {
public:
    // The OIDs 1 to count.
    void Reset(int count) {
        std::vector<uint32_t> rows(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            rows[size_t(i)] = uint32_t(i + 1);
        Reset(std::move(rows));
    }
    void Reset(std::vector<uint32_t> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            return QString::number(m_rows[size_t(index.row())]);
        if (role == Qt::SizeHintRole)
            return QSize(160, 180);
        return {};
    }

private:
    std::vector<uint32_t> m_rows;
};
