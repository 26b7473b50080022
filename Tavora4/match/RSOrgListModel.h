#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

// The lines of the originals list: each line carries the key of its record, and every
// line of one fill has the height in force when the fill started.
class CRSOrgListModel : public QAbstractListModel {
public:
    static constexpr int KeyRole = Qt::UserRole;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces every line at once.
    void Reset(std::vector<int32_t> keys, int height);
    void RemoveRow(int row);
    // The key of the line; -1 for a line that does not exist.
    int32_t KeyAt(int row) const;
    // The line of the key; -1 when none has it. Keys rise with the lines.
    int RowOfKey(int32_t key) const;
    int Height() const { return m_height; }

private:
    std::vector<int32_t> m_keys;
    int m_height = 0;
};
