/*
 * Keeps the folder tree as items owned by their parents, shows it to Qt as a model of one column,
 * and finds folders by id through a map. An index carries the address of its item, which stays the
 * same through moves and sorts because the child lists hold pointers. Row numbers are kept in the
 * items and put right late: a change to a child list marks the rows from there on as stale, and
 * PositionOf numbers them again when asked. Reset comes first, as it makes the root that the other
 * items hang from.
 */
#include "dbwindow/DBRepoTreeModel.h"

#include <QColor>
#include <algorithm>

CDBRepoTreeModel::CDBRepoTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

CDBRepoTreeModel::~CDBRepoTreeModel() = default;

CDBRepoTreeModel::SItem* CDBRepoTreeModel::Reset(const QString& text, int image) {
    beginResetModel();
    // Both containers hold bare pointers into the old tree, which is destroyed when the new root
    // is assigned below.
    m_items.clear();
    m_deferred.clear();
    m_root = std::make_unique<SItem>();
    m_root->Kind = DatabaseNode;
    m_root->Text = text;
    m_root->Image = m_root->OpenImage = image;
    m_root->Resolved = true;
    endResetModel();
    return m_root.get();
}

CDBRepoTreeModel::SItem* CDBRepoTreeModel::Insert(SItem* parent, int position, EKind kind,
                                                  uint32_t oid) {
    const int count = int(parent->Children.size());
    // Any position out of range appends: with 3 children, -1 and 7 both give row 3.
    const int row = position < 0 || position > count ? count : position;
    auto item = std::make_unique<SItem>();
    item->Kind = kind;
    item->Oid = oid;
    item->Parent = parent;
    // PositionOf trusts a row below RowsValidBelow, which is lowered to this row at most; a row
    // left too small would be taken for a valid one.
    item->Row = row;
    SItem* inserted = item.get();
    beginInsertRows(IndexOf(parent), row, row);
    parent->Children.insert(parent->Children.begin() + row, std::move(item));
    RowsChangedFrom(parent, row);
    // A folder with id 0 stays out of the map, and a second folder with the same id takes over the
    // entry.
    if (kind == FolderNode && oid != 0)
        m_items[oid] = inserted;
    endInsertRows();
    return inserted;
}

// Clears the bare pointers to the item and its whole subtree; it has to run before they are
// destroyed, or Find and SortDeferred would follow dangling ones.
void CDBRepoTreeModel::Unhash(SItem* item) {
    if (item->SortDeferred)
        std::erase(m_deferred, item);
    if (item->Kind == FolderNode) {
        const auto found = m_items.find(item->Oid);
        // The entry may meanwhile belong to another item with the same id, and then it stays.
        if (found != m_items.end() && found->second == item)
            m_items.erase(found);
    }
    for (const std::unique_ptr<SItem>& child : item->Children)
        Unhash(child.get());
}

void CDBRepoTreeModel::Remove(SItem* item) {
    SItem* parent = item->Parent;
    if (!parent)
        return;
    const int row = PositionOf(item);
    beginRemoveRows(IndexOf(parent), row, row);
    Unhash(item);
    // Destroys the item with all its descendants, so the caller's pointer is dead from here on.
    parent->Children.erase(parent->Children.begin() + row);
    RowsChangedFrom(parent, row);
    endRemoveRows();
}

// The new parent must not be the item or one of its descendants. The position counts in the list
// as it is before the item is taken out.
void CDBRepoTreeModel::Move(SItem* item, SItem* newParent, int position) {
    SItem* oldParent = item->Parent;
    if (!oldParent)
        return;
    const int from = PositionOf(item);
    const int count = int(newParent->Children.size());
    int to = position < 0 || position > count ? count : position;
    // Both targets leave the item where it is, and Qt refuses such a move.
    if (oldParent == newParent && (to == from || to == from + 1))
        return;
    beginMoveRows(IndexOf(oldParent), from, from, IndexOf(newParent), to);
    std::unique_ptr<SItem> taken = std::move(oldParent->Children[size_t(from)]);
    oldParent->Children.erase(oldParent->Children.begin() + from);
    RowsChangedFrom(oldParent, from);
    // Taking the item out shifted the later rows by one: in A B C D, moving A to 3 inserts at 2
    // and gives B C A D.
    if (oldParent == newParent && to > from)
        --to;
    taken->Parent = newParent;
    taken->Row = to;
    newParent->Children.insert(newParent->Children.begin() + to, std::move(taken));
    RowsChangedFrom(newParent, to);
    endMoveRows();
}

void CDBRepoTreeModel::SortChildren(SItem* item,
                                    const std::function<bool(const SItem&, const SItem&)>& less) {
    auto& children = item->Children;
    const auto order = [&less](const std::unique_ptr<SItem>& a, const std::unique_ptr<SItem>& b) {
        return less(*a, *b);
    };
    if (children.size() < 2 || std::is_sorted(children.begin(), children.end(), order))
        return;
    const QModelIndex parent = IndexOf(item);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parent)});
    // Persistent indexes, such as a view's selection, carry old rows. Their items are noted before
    // the sort and asked for new indexes afterwards, in the same order, so that the two lists
    // match entry by entry.
    const QModelIndexList before = persistentIndexList();
    std::vector<SItem*> owners;
    owners.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        owners.push_back(ItemOf(index));
    std::stable_sort(children.begin(), children.end(), order);
    RowsChangedFrom(item, 0);
    QModelIndexList after;
    after.reserve(before.size());
    for (SItem* owner : owners)
        after.push_back(IndexOf(owner));
    changePersistentIndexList(before, after);
    emit layoutChanged({QPersistentModelIndex(parent)});
}

void CDBRepoTreeModel::DeferSort(SItem* item) {
    if (!item->SortDeferred) {
        item->SortDeferred = true;
        m_deferred.push_back(item);
    }
}

void CDBRepoTreeModel::SortDeferred(const std::function<bool(const SItem&, const SItem&)>& less) {
    std::vector<SItem*> deferred;
    // Emptied before sorting, so that a DeferSort called by a slot during the loop goes into the
    // next run and does not alter the list being walked.
    deferred.swap(m_deferred);
    for (SItem* item : deferred) {
        item->SortDeferred = false;
        SortChildren(item, less);
    }
}

CDBRepoTreeModel::SItem* CDBRepoTreeModel::Find(uint32_t oid) const {
    const auto found = m_items.find(oid);
    return found == m_items.end() ? nullptr : found->second;
}

void CDBRepoTreeModel::Changed(SItem* item) {
    const QModelIndex index = IndexOf(item);
    if (index.isValid())
        emit dataChanged(index, index);
}

int CDBRepoTreeModel::PositionOf(const SItem* item) {
    const SItem* parent = item->Parent;
    if (!parent)
        return 0;
    // Rows below the bound are right. With a bound of 2 among 5 children, asking for a later one
    // numbers rows 2 to 4 again and raises the bound to 5.
    if (item->Row < parent->RowsValidBelow)
        return item->Row;
    const auto& siblings = parent->Children;
    for (size_t row = size_t(parent->RowsValidBelow); row < siblings.size(); ++row)
        siblings[row]->Row = int(row);
    parent->RowsValidBelow = int(siblings.size());
    return item->Row;
}

void CDBRepoTreeModel::RowsChangedFrom(SItem* parent, int row) {
    parent->RowsValidBelow = std::min(parent->RowsValidBelow, row);
}

QModelIndex CDBRepoTreeModel::IndexOf(const SItem* item) const {
    if (!item)
        return {};
    return createIndex(PositionOf(item), 0, const_cast<SItem*>(item));
}

CDBRepoTreeModel::SItem* CDBRepoTreeModel::ItemOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<SItem*>(index.internalPointer()) : nullptr;
}

QModelIndex CDBRepoTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    // The invalid index stands for Qt's invisible root, whose single child is the database node.
    if (!parent.isValid())
        return row == 0 && m_root ? createIndex(0, 0, m_root.get()) : QModelIndex();
    SItem* item = ItemOf(parent);
    if (size_t(row) >= item->Children.size())
        return {};
    return createIndex(row, 0, item->Children[size_t(row)].get());
}

QModelIndex CDBRepoTreeModel::parent(const QModelIndex& child) const {
    SItem* item = ItemOf(child);
    return item ? IndexOf(item->Parent) : QModelIndex();
}

int CDBRepoTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_root ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    return int(ItemOf(parent)->Children.size());
}

int CDBRepoTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CDBRepoTreeModel::data(const QModelIndex& index, int role) const {
    const SItem* item = ItemOf(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole: return item->Text;
    case Qt::DecorationRole:
        // A thumbnail of the item's own goes before the picture from the image source.
        if (!item->Thumbnail.isNull())
            return item->Thumbnail;
        return m_imageSource ? QVariant(m_imageSource(*item)) : QVariant();
    case Qt::ForegroundRole: return m_textColor.isValid() ? QVariant(m_textColor) : QVariant();
    case StateRole: return item->State;
    case ThumbnailRole: return item->Thumbnail;
    case OidRole: return item->Oid;
    case KindRole: return int(item->Kind);
    default: return {};
    }
}

Qt::ItemFlags CDBRepoTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
