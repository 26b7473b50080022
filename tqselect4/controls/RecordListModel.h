#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <vector>

// The entries of a sorted drop-down list of records: each a text and the OID of its
// record (the item data, Qt::UserRole). Filled in one step, so that a list of a hundred
// thousand records costs one sort and one reset of the views.
class CRecordListModel : public QAbstractListModel {
public:
    struct SEntry {
        QString text;
        uint32_t oid = 0;
    };

    explicit CRecordListModel(QObject* parent = nullptr);
    ~CRecordListModel() override;

    // The entries ordered by their texts, without regard to case (ties keep their order).
    void SetEntries(std::vector<SEntry> entries);
    void Clear();
    // The row of the first entry of the OID, -1 when none has it.
    int RowOf(uint32_t oid) const;
    const std::vector<SEntry>& Entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<SEntry> m_entries;
};
