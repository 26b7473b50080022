#pragma once

#include "foundation/SmartRenamer.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <functional>
#include <unordered_map>
#include <vector>

// The smart rename dialog's list: one row per entry of the renamer in its order, the old
// name and the new name ("--> " before a duplicate), with the entry's picture asked for
// only when a row is shown and kept until the list is refreshed.
class CSRRenameListModel : public QAbstractTableModel {
public:
    // The picture of a row's entry.
    using Picture = std::function<QPixmap(const SRenameEntry& entry)>;
    static constexpr char16_t DuplicateMark[] = u"--> ";

    explicit CSRRenameListModel(std::vector<SRenameEntry>& entries, QObject* parent = nullptr);
    ~CSRRenameListModel() override;

    void SetPicture(Picture picture) { m_picture = std::move(picture); }
    // Shows the entries as they are now; the pictures are made again.
    void Refresh();
    void SetHeaders(const QString& oldName, const QString& newName);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SRenameEntry>& m_entries;
    Picture m_picture;
    mutable std::unordered_map<int, QPixmap> m_pictures;
    QString m_headers[2];
};
