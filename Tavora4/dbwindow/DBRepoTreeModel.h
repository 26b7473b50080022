#pragma once

#include <QAbstractItemModel>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The items of the folder tree: the database node, the drive nodes and the folders, each
// with what it shows kept on it. Nothing here reads the catalog or the disk: the tree
// computes an item's text, pictures and state once it is shown and stores them, so that
// the many questions the view asks while painting only read what is kept. A hash from
// folder OID to item answers look-ups without walking the tree (a folder has at most one
// item).
class CDBRepoTreeModel : public QAbstractItemModel {
public:
    enum EKind : int32_t { DatabaseNode = 1, DriveNode = 2, FolderNode = 3 };
    // The state picture's index (0: none yet) and the kept folder thumbnail.
    enum ERole : int { StateRole = Qt::UserRole + 1, ThumbnailRole, OidRole, KindRole };

    struct SItem {
        EKind Kind = FolderNode;
        uint32_t Oid = 0;
        // The drive name of a drive node.
        QString Drive;
        QString Text;
        // The text, the pictures and the sort key were computed since the last reset.
        bool Resolved = false;
        // The picture of the icon strip or of the thumbnail list; -1 none.
        int Image = -1;
        int OpenImage = -1;
        QPixmap Thumbnail;
        int State = 0;
        bool Expanded = false;
        // Children were appended out of order and wait for one sort of the list.
        bool SortDeferred = false;
        QString SortKey;
        SItem* Parent = nullptr;
        std::vector<std::unique_ptr<SItem>> Children;
        // The item's row, valid while it lies below the parent's first changed row: an
        // insert among 50,000 siblings must not make every later look-up search them.
        mutable int Row = 0;
        mutable int RowsValidBelow = 0;
    };
    // The pictures of a strip index for the view; set by the tree.
    using ImageSource = std::function<QPixmap(const SItem&)>;

    explicit CDBRepoTreeModel(QObject* parent = nullptr);
    ~CDBRepoTreeModel() override;

    void SetImageSource(ImageSource source) { m_imageSource = std::move(source); }
    void SetTextColors(const QColor& text) { m_textColor = text; }

    // Empties the tree and makes the database node, its only root item.
    SItem* Reset(const QString& text, int image);
    SItem* Root() const { return m_root.get(); }
    // A new child of parent at position (-1: last); a folder item enters the hash.
    SItem* Insert(SItem* parent, int position, EKind kind, uint32_t oid);
    // Removes the item with its branch.
    void Remove(SItem* item);
    // Moves the item with its branch to the position among the new parent's children.
    void Move(SItem* item, SItem* newParent, int position);
    // Orders the item's children by less (stable), in one layout change.
    void SortChildren(SItem* item, const std::function<bool(const SItem&, const SItem&)>& less);
    // Leaves the item's children out of order until SortDeferred: many new children of one
    // folder are appended and sorted once, where placing each would shift the whole list.
    void DeferSort(SItem* item);
    bool HasDeferredSorts() const { return !m_deferred.empty(); }
    void SortDeferred(const std::function<bool(const SItem&, const SItem&)>& less);
    SItem* Find(uint32_t oid) const;
    size_t FolderCount() const { return m_items.size(); }

    // Tells the view that the kept data of the item changed.
    void Changed(SItem* item);
    QModelIndex IndexOf(const SItem* item) const;
    static SItem* ItemOf(const QModelIndex& index);
    static int PositionOf(const SItem* item);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Unhash(SItem* item);
    static void RowsChangedFrom(SItem* parent, int row);

    std::unique_ptr<SItem> m_root;
    std::unordered_map<uint32_t, SItem*> m_items;
    // The items whose children wait for their sort.
    std::vector<SItem*> m_deferred;
    ImageSource m_imageSource;
    QColor m_textColor;
};
