/*
 * Shows engine folders or categories as a tree with optional tick boxes, and turns clicks and key
 * presses into state changes. Each tree item holds a slot number into m_records, where its key and
 * check state live, so most methods go from item to record. A fill resets the tree, inserts items
 * recursively and sorts them. Around the tree sit a flat item list and a key index, both built on
 * demand and dropped when items or keys change, and a category cache with sort data and item
 * pointers. The delegate asks the control for images, colours and markers while it paints.
 */
#include "CheckTreeCtrl.h"

#include "CheckTreeDelegate.h"
#include "CheckTreeImages.h"
#include "CheckTreeWidgetItem.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQCatalog.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQPaintManager.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "TQWinDefs.h"
#include "TreeItemSort.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <algorithm>
#include <unordered_set>

namespace {

constexpr int ImageRole = CCheckTreeWidgetItem::ImageRole;
constexpr int StateImageRole = CCheckTreeWidgetItem::StateImageRole;

// The category flag that draws the category's items on its colour.
constexpr uint32_t GroupColorCoded = 0x1;
constexpr uint32_t GroupFTIRootRecalc = 0x100;

// Registered when the library loads, as the control's users expect the number to exist.
[[maybe_unused]] const uint32_t g_registeredAtLoad = CCheckTreeCtrl::Message();

// Toggle rule of mouse and keyboard: 1 → 0, 3 stays, 0 and 2 → 1.
int32_t Toggled(int32_t state) {
    if (state == CTS_FIXED)
        return CTS_FIXED;
    return state == CTS_CHECKED ? CTS_UNCHECKED : CTS_CHECKED;
}

// The drawing of a fill happens once, at its end: updates stay off meanwhile.
auto UpdatesOffUntilScopeEnds(QTreeWidget* tree) {
    // Qt does not count these calls, so guards must not be nested: the first one to end would
    // switch drawing on again. The caller has to keep the returned guard in a named variable, or
    // it ends at once.
    tree->setUpdatesEnabled(false);
    return qScopeGuard([tree] {
        tree->setUpdatesEnabled(true);
        tree->viewport()->update();
    });
}

auto WaitCursorUntilScopeEnds() {
    // Qt keeps override cursors on a stack, so each push here needs exactly one restore. The guard
    // gives it on every way out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

CCheckTreeCtrl::CCheckTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    // The view measures one row and uses that height for all of them, so no item may need a taller
    // row than the others.
    setUniformRowHeights(true);
    // The view does not take ownership of its delegate. The delegate goes away with the tree
    // because it makes the tree its QObject parent.
    setItemDelegate(new CCheckTreeDelegate(this));
}

// C++ destroys members before the base class, so items left for QTreeWidget to delete would
// outlive m_records.
CCheckTreeCtrl::~CCheckTreeCtrl() {
    // The items read their records: they go first.
    clear();
}

uint32_t CCheckTreeCtrl::Message() {
    // A function-local static registers on the first call, so the number is ready even when other
    // static initialisers ask for it before main.
    static const uint32_t message = KSWindowMessage::Register(u"TQCheckTreeCtrl_Msg"_qs);
    return message;
}

// Gives null for an item that is not of the control's own class or whose slot lies beyond the
// records. The pointer leads into m_records, so do not keep it across InsertItem or Reset.
const SCheckTreeItem* CCheckTreeCtrl::Record(const QTreeWidgetItem* item) const {
    const CCheckTreeWidgetItem* const own = CCheckTreeWidgetItem::Of(item);
    return own && own->Slot() < m_records.size() ? &m_records[own->Slot()] : nullptr;
}

SCheckTreeItem* CCheckTreeCtrl::Record(const QTreeWidgetItem* item) {
    return const_cast<SCheckTreeItem*>(std::as_const(*this).Record(item));
}

uint32_t CCheckTreeCtrl::GetItemKey(const QTreeWidgetItem* item) const {
    const SCheckTreeItem* const record = Record(item);
    return record ? record->key : 0;
}

// The out parameter is optional. When given, it is written even if nothing is current, and then
// becomes null with a returned key of 0.
uint32_t CCheckTreeCtrl::GetSelectedKey(QTreeWidgetItem** item) const {
    QTreeWidgetItem* const current = currentItem();
    if (item)
        *item = current;
    return current ? GetItemKey(current) : 0;
}

// Changes only the record. The category cache is filed by key as well, but CacheSortInfo has to be
// called separately to fill it.
void CCheckTreeCtrl::SetItemKey(QTreeWidgetItem* item, uint32_t key) {
    // The item list holds keys too: it must not keep the old one.
    ClearItemCache();
    if (SCheckTreeItem* const record = Record(item))
        record->key = key;
}

int32_t CCheckTreeCtrl::GetCheckState(const QTreeWidgetItem* item) const {
    const SCheckTreeItem* const record = Record(item);
    return record ? record->state : CTS_UNCHECKED;
}

void CCheckTreeCtrl::SetCheckState(QTreeWidgetItem* item, int32_t state) {
    // The item is announced only when Show reports true. That also proves a record was found, so
    // Of(item) is not null here.
    if (ShowQuietly(item, state))
        CCheckTreeWidgetItem::Of(item)->Changed();
}

// Sets the state without telling the model; callers that handle many items repaint once
// themselves. Without check boxes nothing is written, while GetCheckState still reads the record.
bool CCheckTreeCtrl::ShowQuietly(QTreeWidgetItem* item, int32_t state) {
    SCheckTreeItem* const record = m_bCheckBoxes ? Record(item) : nullptr;
    return record && record->Show(state);
}

// Sets the default icons once only. The fills choose their own icon set after this call, and the
// flag stops the later call in InsertItem from putting the category icons back over folder icons.
void CCheckTreeCtrl::AttachImageLists() {
    if (m_bImageListsAttached)
        return;
    m_pNormalImages = &CCheckTreeImages::CategoryIcons();
    m_bImageListsAttached = true;
}

// Null stands for the top level. Mapping it to the invisible root lets insertion and sorting use
// the same child calls at every depth.
QTreeWidgetItem* CCheckTreeCtrl::Parent(QTreeWidgetItem* parent) {
    return parent ? parent : invisibleRootItem();
}

QTreeWidgetItem* CCheckTreeCtrl::InsertItem(const QString& text, int image, int /*selectedImage*/,
                                            QTreeWidgetItem* parent, QTreeWidgetItem* insertAfter) {
    AttachImageLists();
    ClearItemCache();
    QTreeWidgetItem* const under = Parent(parent);
    // The slot is the record count before the append. With three records the item gets slot 3, and
    // the next line creates m_records[3]; nothing may be appended in between.
    auto item = std::make_unique<CCheckTreeWidgetItem>(text, ++m_nNextItem, m_records, m_records.size());
    m_records.emplace_back();
    item->setData(0, ImageRole, image);
    QTreeWidgetItem* const inserted = item.get();
    // Made whole before it enters the tree, the item is announced to the view once.
    SetCheckState(inserted, CTS_UNCHECKED);
    // A sibling found at index 2 puts the new item at 3. A null sibling, or one that is not a
    // child of this parent, gives -1, and the item goes to the end.
    const int after = insertAfter ? under->indexOfChild(insertAfter) : -1;
    under->insertChild(after >= 0 ? after + 1 : under->childCount(), item.release());
    return inserted;
}

// Deletes an item with everything below it. The records stay behind, because taking one out would
// shift the slots that the remaining items hold; Reset alone empties them.
void CCheckTreeCtrl::DeleteItem(QTreeWidgetItem* item) {
    AttachImageLists();
    ClearItemCache();
    if (!item)
        return;
    // This has to run while the items still exist, since it reads their keys through them.
    ForgetSubtree(item);
    // Taking an item out of the tree only detaches it. The owner deletes it, with its children,
    // when the method returns, after the parent has been asked for.
    std::unique_ptr<QTreeWidgetItem> owned(item);
    if (QTreeWidgetItem* parent = item->parent())
        parent->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
}

void CCheckTreeCtrl::ForgetSubtree(const QTreeWidgetItem* item) {
    // The children go with the item: their cache entries must not point at them after.
    for (int i = 0; i < item->childCount(); ++i)
        ForgetSubtree(item->child(i));
    // The key alone is not enough. If a category was inserted twice, the cache points at the later
    // item, and deleting the earlier one must leave that entry alone.
    const auto entry = m_categoryCache.find(GetItemKey(item));
    if (entry != m_categoryCache.end() && entry->second.item == item)
        m_categoryCache.erase(entry);
}

// Finds items through the category cache only, so a key that is missing there, or 0, removes
// nothing. The result is whatever item is current afterwards, not the removed one.
QTreeWidgetItem* CCheckTreeCtrl::RemoveItem(CTQWinEngine* /*ignored*/, uint32_t key) {
    ClearItemCache();
    if (key != 0) {
        const auto it = m_categoryCache.find(key);
        if (it != m_categoryCache.end()) {
            QTreeWidgetItem* const item = it->second.item;
            // The item pointer is copied and the entry erased first, because DeleteItem erases
            // from the same map and could invalidate the iterator.
            m_categoryCache.erase(it);
            DeleteItem(item);
        }
    }
    return currentItem();
}

// The order counts: the caches lose their pointers before the items die, and the items die before
// the records they refer to.
void CCheckTreeCtrl::Reset() {
    AttachImageLists();
    m_categoryCache.clear();
    ClearItemCache();
    clear();
    // The records of the deleted items go with them; numbers still are not reused.
    m_records.clear();
}

// Both lists are derived from the tree and are dropped together, because the key index is built
// from the item list. Any new code that adds, removes or rekeys items has to call this.
void CCheckTreeCtrl::ClearItemCache() {
    m_itemList.clear();
    m_slotsByKey.clear();
}

// Pairs of key and slot, sorted by key and then by slot, so items that share a key lie side by
// side. An empty index counts as not built yet.
const CCheckTreeCtrl::KeySlots& CCheckTreeCtrl::SlotsByKey() {
    if (m_slotsByKey.empty()) {
        const ItemList& items = GetAllItems();
        m_slotsByKey.reserve(items.size());
        for (const auto& [item, key] : items)
            if (const CCheckTreeWidgetItem* const own = CCheckTreeWidgetItem::Of(item))
                m_slotsByKey.emplace_back(key, own->Slot());
        std::sort(m_slotsByKey.begin(), m_slotsByKey.end());
    }
    return m_slotsByKey;
}

// Lists each parent before its children, from top to bottom, so the first match in a loop over it
// is the topmost one. The reference is good only until the next ClearItemCache.
const CCheckTreeCtrl::ItemList& CCheckTreeCtrl::GetAllItems() {
    if (m_itemList.empty()) {
        QTreeWidgetItem* const root = invisibleRootItem();
        for (int i = 0; i < root->childCount(); ++i)
            AppendItems(root->child(i), m_itemList);
    }
    return m_itemList;
}

void CCheckTreeCtrl::AppendItems(QTreeWidgetItem* item, ItemList& list) const {
    list.emplace_back(item, GetItemKey(item));
    for (int i = 0; i < item->childCount(); ++i)
        AppendItems(item->child(i), list);
}

void CCheckTreeCtrl::SortChildrenByText(QTreeWidgetItem* parent) {
    SortTreeItemChildren(Parent(parent), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive);
    });
}

// ---- Folders ----

uint32_t CCheckTreeCtrl::FillFolders(CTQWinEngine* engine, const std::vector<uint32_t>& folders,
                                     bool expand) {
    // Declared outside the try block, so the wait cursor also covers the handler and goes away on
    // return.
    const auto cursor = WaitCursorUntilScopeEnds();
    uint32_t result = TQErr::Ok;
    try {
        m_pEngine = engine;
        m_bCategoryMode = false;
        // Declared inside the try block, so an exception switches drawing back on before the
        // handler runs.
        const auto redraw = UpdatesOffUntilScopeEnds(this);
        AttachImageLists();
        Reset();
        // Must come after AttachImageLists, whose first call would otherwise set the category
        // icons over this choice.
        m_pNormalImages = &CCheckTreeImages::FolderIcons();
        QTreeWidgetItem* first = nullptr;
        for (uint32_t id : folders) {
            // A folder that cannot be read is left out and the fill goes on; the result code stays
            // Ok.
            QTreeWidgetItem* const item = InsertFolder(engine, id, nullptr, expand);
            if (!item)
                continue;
            if (expand)
                item->setExpanded(true);
            if (!first)
                first = item;
            SortChildrenByText(item);
        }
        if (first)
            scrollToItem(first);
    } catch (...) {
        result = TQCurrentExceptionCode();
    }
    return result;
}

// Adds a folder and, recursively, its children. Null means that the engine is missing or could not
// read this folder; a child that fails is simply missing below its parent.
QTreeWidgetItem* CCheckTreeCtrl::InsertFolder(CTQWinEngine* engine, uint32_t id,
                                              QTreeWidgetItem* parent, bool expand) {
    ClearItemCache();
    CTQFolder folder;
    if (!engine || engine->GetFolder(id, folder) != TQErr::Ok)
        return nullptr;
    const CTQURI& uri = folder.URI();
    QString text = uri.LastName();
    if (!parent) {
        // Where the address names no drive or share, the file system's mount point tells
        // the user which disk or card the folder lies on.
        QString server = uri.Server();
        if (server.isEmpty() && uri.IsPosixAddress())
            server = MountPointOf(uri.NoProtocol());
        // With the name "Photos" and the server "D:" the text becomes "Photos (D:)". Passing both
        // values in one arg call keeps a "%2" inside a folder name from being taken for a
        // placeholder.
        text = u"%1 (%2)"_qs.arg(text, server);
        if (folder.MayBeOffline())
            text += u" [%1 : %2]"_qs.arg(folder.MediaID(), folder.MediaSerialWindows());
    }
    QTreeWidgetItem* const item = InsertItem(text, 1, 1, parent);
    SetItemKey(item, id);
    for (uint32_t child : folder.Children())
        InsertFolder(engine, child, item, expand);
    SortChildrenByText(item);
    if (expand)
        item->setExpanded(true);
    return item;
}

// ---- Categories ----

uint32_t CCheckTreeCtrl::FillCategories(CTQWinEngine* engine, const std::vector<uint32_t>& categories,
                                        bool includeRoot, bool rootFixed, bool expand) {
    const auto cursor = WaitCursorUntilScopeEnds();
    uint32_t result = TQErr::Ok;
    try {
        m_bCategoryMode = true;
        m_pEngine = engine;
        const auto redraw = UpdatesOffUntilScopeEnds(this);
        AttachImageLists();
        Reset();
        m_pNormalImages = &CCheckTreeImages::CategoryIcons();
        QTreeWidgetItem* parent = nullptr;
        if (includeRoot) {
            for (uint32_t id : categories) {
                if (id != RootCategory)
                    continue;
                // The root goes in first so that the top categories can be hung below it. If it is
                // not in the list, parent stays null and they become top-level items.
                parent = InsertCategory(engine, RootCategory, nullptr, expand, false);
                if (parent && rootFixed)
                    SetCheckState(parent, CTS_FIXED);
            }
            SortCategories(parent);
        }
        std::vector<uint32_t> tops;
        for (uint32_t id : categories) {
            if (includeRoot && id == RootCategory)
                continue;
            CTQGroup group;
            result = engine ? engine->GetGroup(id, group) : TQErr::Unknown;
            // Only categories without a parent are collected. The others arrive through the
            // recursion of InsertCategory, and adding them here as well would show them twice.
            if (result == TQErr::Ok && group.Parent() == 0)
                tops.push_back(id);
        }
        for (uint32_t id : InSortOrder(tops)) {
            QTreeWidgetItem* const item = InsertCategory(engine, id, parent, expand, false);
            if (item && expand)
                item->setExpanded(true);
        }
        // The root may already have children from its own insertion, so these and the newly added
        // ones are put in order together.
        SortCategories(parent);
        if (parent && expand)
            parent->setExpanded(true);
        if (QTreeWidgetItem* first = topLevelItem(0)) {
            scrollToItem(first);
            setCurrentItem(first);
        }
    } catch (...) {
        result = TQCurrentExceptionCode();
    }
    return result;
}

// The first matching test wins. An exclusive category with a formula gets 3 even if it is also
// limited to its own files; without the formula that one gets 6. The engine must not be null,
// which InsertCategory checks beforehand.
int CCheckTreeCtrl::CategoryIcon(CTQWinEngine* engine, const CTQGroup& group) {
    const bool formula = !group.FormulaTokens().empty();
    const uint32_t flags = group.Flags();
    if (flags & (CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent))
        return formula ? 3 : (flags & CTQGroup::GroupOwnFilesOnly) ? 6 : 2;
    if (group.Oid() == engine->Catalog().GetInteractiveGroup())
        return 10;
    if (group.IsFTI())
        return group.IsFTIRoot() && (flags & GroupFTIRootRecalc) ? 9 : 8;
    if (group.IsSealed())
        return 11;
    if (formula)
        return 1;
    return (flags & CTQGroup::GroupOwnFilesOnly) ? 5 : 0;
}

// Adds a category with its whole subtree. Recursion and fills pass false for sortParent and sort
// the siblings once at the end, instead of once per insertion.
QTreeWidgetItem* CCheckTreeCtrl::InsertCategory(CTQWinEngine* engine, uint32_t id,
                                                QTreeWidgetItem* parent, bool expand, bool sortParent) {
    m_bCategoryMode = true;
    m_pEngine = engine;
    ClearItemCache();
    // If the read below fails, no entry for this id stays behind with an old item pointer.
    m_categoryCache.erase(id);
    CTQGroup group;
    if (!engine || engine->GetGroup(id, group) != TQErr::Ok)
        return nullptr;
    const int icon = CategoryIcon(engine, group);
    QTreeWidgetItem* const item = InsertItem(group.Name(), icon, icon, parent);
    // Filed before any sorting, so that the comparison finds the position and name in the cache.
    CacheSortInfo(id, item);
    SetItemKey(item, id);
    for (uint32_t child : InSortOrder(group.Children()))
        InsertCategory(engine, child, item, expand, false);
    if (item->childCount() > 0)
        SortCategories(item);
    if (expand)
        item->setExpanded(true);
    if (sortParent)
        SortCategories(parent);
    return item;
}

void CCheckTreeCtrl::CacheSortInfo(uint32_t id, QTreeWidgetItem* item) {
    SCategoryCacheEntry entry;
    entry.item = item;
    if (m_pEngine)
        m_pEngine->GetGroupSortInfo(id, entry.position, entry.name);
    m_categoryCache[id] = std::move(entry);
}

// Rebuilds one category by removing and inserting it again, which also moves it if its parent
// changed. When the engine cannot read it, the old item is already gone and null is returned.
QTreeWidgetItem* CCheckTreeCtrl::UpdateCategory(CTQWinEngine* engine, uint32_t id) {
    ClearItemCache();
    // Removal comes before the parent is looked up: it clears the cache entries of the whole
    // subtree, so the lookup cannot return a deleted item.
    RemoveItem(engine, id);
    m_categoryCache.erase(id);
    QTreeWidgetItem* parent = nullptr;
    if (const auto root = m_categoryCache.find(RootCategory); root != m_categoryCache.end())
        parent = root->second.item;
    CTQGroup group;
    if (!engine || engine->GetGroup(id, group) != TQErr::Ok)
        return nullptr;
    // The item goes below its own parent if that is shown, otherwise below the root category if
    // there is one, otherwise at the top level.
    if (group.Parent() != 0)
        if (const auto it = m_categoryCache.find(group.Parent()); it != m_categoryCache.end())
            parent = it->second.item;
    QTreeWidgetItem* const item = InsertCategory(engine, id, parent, false, false);
    if (item)
        CacheSortInfo(id, item);
    SortCategories(parent);
    return item;
}

// Reads sort data from the engine on the first request and keeps it. Such an entry can exist
// before its category has an item, as when InSortOrder runs ahead of the insertion.
const SCategoryCacheEntry& CCheckTreeCtrl::CategorySortInfo(uint32_t key) {
    auto it = m_categoryCache.find(key);
    if (it == m_categoryCache.end()) {
        SCategoryCacheEntry entry;
        if (m_pEngine)
            m_pEngine->GetGroupSortInfo(key, entry.position, entry.name);
        it = m_categoryCache.emplace(key, std::move(entry)).first;
    }
    return it->second;
}

std::vector<uint32_t> CCheckTreeCtrl::InSortOrder(std::vector<uint32_t> ids) {
    // The first reference is held while the second call may add an entry, so the cache has to be a
    // map whose references survive insertion. Equal categories keep the order they came in.
    std::stable_sort(ids.begin(), ids.end(), [this](uint32_t a, uint32_t b) {
        const SCategoryCacheEntry& first = CategorySortInfo(a);
        const SCategoryCacheEntry& second = CategorySortInfo(b);
        return CompareCategorySortInfo(first.position, first.name, second.position, second.name) < 0;
    });
    return ids;
}

void CCheckTreeCtrl::SortCategories(QTreeWidgetItem* parent) {
    SortTreeItemChildren(Parent(parent), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const SCategoryCacheEntry& first = CategorySortInfo(GetItemKey(a));
        const SCategoryCacheEntry& second = CategorySortInfo(GetItemKey(b));
        return CompareCategorySortInfo(first.position, first.name, second.position, second.name);
    });
}

// ---- Checks over sets ----

void CCheckTreeCtrl::GetCheckedItems(std::vector<uint32_t>& keys) {
    keys.clear();
    // Without check boxes the current item stands in for the checked ones.
    if (!m_bCheckBoxes) {
        if (QTreeWidgetItem* current = currentItem())
            keys.push_back(GetItemKey(current));
        return;
    }
    for (const auto& [item, key] : GetAllItems())
        if (GetCheckState(item) != CTS_UNCHECKED)
            keys.push_back(key);
}

void CCheckTreeCtrl::SetCheckedItems(const std::vector<uint32_t>& keys, bool selectFirst) {
    // A hash set: the same answer as a search of the list, without a pass per item.
    const std::unordered_set<uint32_t> wanted(keys.begin(), keys.end());
    // Like a batch of ticks, the model is not told of each item: one repaint serves all.
    QTreeWidgetItem* first = nullptr;
    for (const auto& [item, key] : GetAllItems()) {
        if (wanted.count(key)) {
            ShowQuietly(item, CTS_CHECKED);
            if (selectFirst && !first)
                first = item;
        } else if (GetCheckState(item) != CTS_FIXED) {
            ShowQuietly(item, CTS_UNCHECKED);
        }
    }
    if (first) {
        setCurrentItem(first);
        scrollToItem(first);
    }
    viewport()->update();
}

void CCheckTreeCtrl::CheckItems(const std::vector<uint32_t>& keys) {
    if (!m_bCheckBoxes)
        return;
    // A tick moves no item and keeps its height, so the model is not told of each one and
    // one repaint after serves them all.
    const KeySlots& index = SlotsByKey();
    const auto tick = [this, &index](KeySlots::const_iterator at, uint32_t key) {
        // The position is passed by value, so a key listed twice starts at the same place again.
        // For keys 3, 3, 7 and an index with keys 3, 3, 7, both items of 3 are ticked each time,
        // and the walk then moves on to 7.
        for (; at != index.end() && at->first == key; ++at)
            m_records[at->second].Show(CTS_CHECKED);
    };
    if (std::is_sorted(keys.begin(), keys.end())) {
        // The categories of files come in id order: one walk along the index serves them.
        auto at = index.begin();
        for (uint32_t key : keys) {
            while (at != index.end() && at->first < key)
                ++at;
            tick(at, key);
        }
    } else {
        for (uint32_t key : keys)
            tick(std::lower_bound(index.begin(), index.end(), std::pair<uint32_t, size_t>(key, 0)), key);
    }
    viewport()->update();
}

// The loop does not stop at a match, so if several items carry the key, the last one ends up
// current.
void CCheckTreeCtrl::SelectItemByKey(uint32_t key) {
    for (const auto& [item, itemKey] : GetAllItems()) {
        if (itemKey != key)
            continue;
        setCurrentItem(item);
        scrollToItem(item);
    }
}

uint32_t CCheckTreeCtrl::CountCategoryFiles(CTQWinEngine* engine, uint32_t id, const CBitVector& files) {
    uint32_t count = 0;
    const uint32_t code = engine->CountGroupFiles(id, files, count);
    // A failure is thrown rather than returned as 0, because 0 would untick the category.
    if (code != TQErr::Ok)
        TQ_THROW(code, 0);
    return count;
}

// The files of each shown category that holds any of them, counted in ascending id order:
// the catalog keeps its categories ordered by id, so its look-ups stay in cache where the
// tree's name order would jump across the whole index for every category.
std::unordered_map<uint32_t, uint32_t> CCheckTreeCtrl::CountShownCategories(
    CTQWinEngine* engine, const ItemList& items,
    const std::unordered_set<uint32_t>& holding, const CBitVector& files) {
    std::vector<uint32_t> keys;
    keys.reserve(holding.size());
    for (const auto& [item, key] : items)
        if (key != 0 && holding.count(key) && GetCheckState(item) != CTS_FIXED)
            keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    // A category shown at several places is counted once.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::unordered_map<uint32_t, uint32_t> counts;
    counts.reserve(keys.size());
    for (uint32_t key : keys)
        counts.emplace(key, CountCategoryFiles(engine, key, files));
    return counts;
}

void CCheckTreeCtrl::CheckCategoriesOfFiles(CTQWinEngine* engine, const std::vector<uint32_t>& files,
                                            bool ensureVisible) {
    // Redrawing comes back on every path, a failed read included.
    const auto redraw = UpdatesOffUntilScopeEnds(this);
    try {
        if (!engine)
            return;
        // One word-wise intersection per category: a selection of 100,000 files is not
        // looked up file by file in each of 10,000 categories.
        const CBitVector fileSet(files);
        const uint32_t fileCount = fileSet.Count();
        std::vector<uint32_t> holding;
        const uint32_t code = engine->GetFileGroups(files, holding, false);
        if (code != TQErr::Ok)
            TQ_THROW(code, 0);
        // A hash set: the ids include the root category's, far above every file id.
        const std::unordered_set<uint32_t> categorySet(holding.begin(), holding.end());
        const ItemList& items = GetAllItems();
        // All counts are made before the first state is set, so a count that throws changes no
        // tick.
        const std::unordered_map<uint32_t, uint32_t> inside = CountShownCategories(engine, items, categorySet, fileSet);
        QTreeWidgetItem* first = nullptr;
        for (const auto& [item, key] : items) {
            if (key == 0 || GetCheckState(item) == CTS_FIXED)
                continue;
            const auto found = inside.find(key);
            const uint32_t count = found == inside.end() ? 0 : found->second;
            // With 5 files, a count of 5 gives checked, 2 gives partial and 0 gives unchecked.
            // Zero is tested first: with no files at all, 0 equals the total and would otherwise
            // tick everything.
            const int32_t state = count == 0 ? CTS_UNCHECKED : count == fileCount ? CTS_CHECKED : CTS_PARTIAL;
            SetCheckState(item, state);
            if (state != CTS_UNCHECKED && !first)
                first = item;
        }
        if (first && ensureVisible)
            scrollToItem(first);
    } catch (...) {
        // A category that cannot be read ends the check quietly; the states set so far stay.
    }
}

// ---- Drawing ----

const QImage* CCheckTreeCtrl::StateImage(const QModelIndex& index) const {
    const int image = index.data(StateImageRole).toInt();
    const std::vector<QImage>& states = CCheckTreeImages::CheckStates();
    // Index 0 means no box, as does one past the end. mouseReleaseEvent relies on the null to
    // ignore clicks on such items.
    return image > 0 && size_t(image) < states.size() ? &states[size_t(image)] : nullptr;
}

const QImage* CCheckTreeCtrl::ItemImage(const QModelIndex& index) const {
    const QVariant image = index.data(ImageRole);
    // Here 0 is a real icon. An invalid value would convert to 0 as well and show the first icon,
    // so it is ruled out beforehand.
    if (!m_pNormalImages || !image.isValid())
        return nullptr;
    const int at = image.toInt();
    return at >= 0 && size_t(at) < m_pNormalImages->size() ? &(*m_pNormalImages)[size_t(at)] : nullptr;
}

// Asks the engine at each call, so a changed colour shows at the next repaint. On false both
// colours are left untouched, and the delegate depends on that to keep its own.
bool CCheckTreeCtrl::CategoryColours(const QModelIndex& index, QColor& background, QColor& text) const {
    if (!m_bCategoryMode || !m_pEngine || !isVisible())
        return false;
    CTQGroup group;
    if (m_pEngine->GetGroup(GetItemKey(itemFromIndex(index)), group) != TQErr::Ok ||
        !(group.Flags() & GroupColorCoded))
        return false;
    const COLORREF colour = group.Color();
    // A COLORREF keeps red in the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255.
    background = QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    text = CTQPaintManager::BrightnessDifference(RGB(0, 0, 0), colour) < 125 ? Qt::white : Qt::black;
    return true;
}

bool CCheckTreeCtrl::ShowsCheckedMarker(const QModelIndex& index) const {
    if (!m_bCategoryMode || !m_pEngine || !isVisible() || !m_bCheckBoxes)
        return false;
    const QTreeWidgetItem* const item = itemFromIndex(index);
    return item && GetItemKey(item) != RootCategory && item->childCount() > 0 &&
           !item->isExpanded() && HasCheckedDescendant(item);
}

// A fixed child does not count itself, but the items below it are still searched. The search ends
// at the first hit, which matters as it runs during painting.
bool CCheckTreeCtrl::HasCheckedDescendant(const QTreeWidgetItem* item) const {
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* const child = item->child(i);
        const int32_t state = GetCheckState(child);
        if (state == CTS_CHECKED || state == CTS_PARTIAL || HasCheckedDescendant(child))
            return true;
    }
    return false;
}

// ---- Input ----

intptr_t CCheckTreeCtrl::Toggle(QTreeWidgetItem* item) {
    // The new state is set before the parent is told, so the parent sees it when it looks at the
    // item. No reply counts as 0, which means accepted.
    SetCheckState(item, Toggled(GetCheckState(item)));
    const auto reply = KSWindowMessageEvent::Send(parentWidget(), Message(), 0,
                                                  reinterpret_cast<intptr_t>(item));
    return reply.value_or(0);
}

void CCheckTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so selection is up to date before the parent hears of the toggle.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* const item = itemAt(at);
    if (!item || !StateImage(indexFromItem(item)) ||
        !CCheckTreeDelegate::StateImageRect(visualItemRect(item)).contains(at))
        return;
    // The old state is kept because toggling again would not restore it: partial goes to checked,
    // and a second toggle would give unchecked.
    const int32_t old = GetCheckState(item);
    if (old == CTS_FIXED)
        return;
    if (Toggle(item) != 0)
        SetCheckState(item, old);
}

void CCheckTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Other keys, and Space when it does not produce a plain blank, keep their usual tree
    // behaviour.
    if (event->key() != Qt::Key_Space || event->text() != u" "_qs) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    QTreeWidgetItem* const item = currentItem();
    // The parent's answer is not asked for here: the new state stays.
    if (item && GetCheckState(item) != CTS_FIXED)
        Toggle(item);
}
