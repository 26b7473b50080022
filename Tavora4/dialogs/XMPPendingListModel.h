#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

// The list of the pending XMP updates dialog: one row per file waiting for its cached XMP
// to be written back, with the time of its last XMP update, its path and the result of its
// write-back, coloured by how far the file got. Rows live in one vector, so a list of a
// million files costs one allocation per text and no item objects.
class CXMPPendingListModel : public QAbstractTableModel {
public:
    enum EState : uint8_t {
        eListed,     // waiting
        eProcessing, // being written now
        eSuccess,    // written, "OK"
        eNoRecord,   // nothing to update unless creation is allowed
        eFailure,    // the write failed; the result says why
    };
    enum EColumn { eColumnUpdated = 0, eColumnFile = 1, eColumnResult = 2, eColumnCount = 3 };
    // The row's file OID, on every column.
    static constexpr int OidRole = Qt::UserRole;

    struct SRow {
        uint32_t Oid = 0;
        QString Updated;
        QString Path;
        QString Result;
        EState State = eListed;
    };

    explicit CXMPPendingListModel(QObject* parent = nullptr);
    ~CXMPPendingListModel() override;

    // Shows these rows in place of the current ones.
    void SetRows(std::vector<SRow> rows);
    void SetState(int row, EState state, const QString& result = QString());
    const SRow& Row(int row) const { return m_rows[size_t(row)]; }
    int Count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static QVariant Background(EState state);
    static QVariant Foreground(EState state);

    std::vector<SRow> m_rows;
};
