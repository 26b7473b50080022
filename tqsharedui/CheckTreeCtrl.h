#pragma once

#include "CheckTreeItem.h"

#include <QImage>
#include <QTreeWidget>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CBitVector;
class CTQGroup;
class CTQWinEngine;

// The tree through which the user picks categories or folders of the open database. Each
// item carries a key (the id of its category or folder) and one of four check states,
// shown as a state image; checked items are bold. The control fills itself from the
// document engine and tells its parent about every check change with the registered
// message "TQCheckTreeCtrl_Msg" (wParam 0, lParam the QTreeWidgetItem*); a parent that
// answers non-zero to a change made by a click keeps the item's state. A null parent
// item stands for the root of the tree.
class CCheckTreeCtrl : public QTreeWidget {
public:
    // The id of the root category, which a fill may show as the one top item.
    static constexpr uint32_t RootCategory = 0xFFFFEFFF;

    explicit CCheckTreeCtrl(QWidget* parent = nullptr);
    ~CCheckTreeCtrl() override;

    // The number of "TQCheckTreeCtrl_Msg".
    static uint32_t Message();

    // Item access.
    uint32_t GetItemKey(const QTreeWidgetItem* item) const;
    // The key of the current item (0 without one); hands out the item too.
    uint32_t GetSelectedKey(QTreeWidgetItem** item = nullptr) const;
    void SetItemKey(QTreeWidgetItem* item, uint32_t key);
    int32_t GetCheckState(const QTreeWidgetItem* item) const;
    // Nothing with check boxes off. State 1 makes the item bold, 3 leaves the bold as it
    // is, any other state makes it plain.
    void SetCheckState(QTreeWidgetItem* item, int32_t state);
    void EnableCheckBoxes(bool enable) { m_bCheckBoxes = enable; }
    bool CheckBoxesEnabled() const { return m_bCheckBoxes; }
    // Inserts at the end of parent's children, or after insertAfter when given; the item
    // gets the next item number and is unchecked.
    QTreeWidgetItem* InsertItem(const QString& text, int image, int selectedImage,
                                QTreeWidgetItem* parent = nullptr,
                                QTreeWidgetItem* insertAfter = nullptr);
    void DeleteItem(QTreeWidgetItem* item);
    // Deletes the item of the category key; the then current item.
    QTreeWidgetItem* RemoveItem(CTQWinEngine* ignored, uint32_t key);
    void ClearItemCache();
    void Reset();

    // Fills; the program's result code (10001, the last failed category read, 10002 or
    // 10003 when an exception ended the fill).
    uint32_t FillFolders(CTQWinEngine* engine, const std::vector<uint32_t>& folders, bool expand);
    QTreeWidgetItem* InsertFolder(CTQWinEngine* engine, uint32_t id, QTreeWidgetItem* parent,
                                  bool expand);
    uint32_t FillCategories(CTQWinEngine* engine, const std::vector<uint32_t>& categories,
                            bool includeRoot, bool rootFixed, bool expand);
    QTreeWidgetItem* InsertCategory(CTQWinEngine* engine, uint32_t id, QTreeWidgetItem* parent,
                                    bool expand, bool sortParent);
    QTreeWidgetItem* UpdateCategory(CTQWinEngine* engine, uint32_t id);

    // Checks over sets of keys. GetCheckedItems gives every item not unchecked, in tree
    // order, or with check boxes off the current item's key.
    void GetCheckedItems(std::vector<uint32_t>& keys);
    void SetCheckedItems(const std::vector<uint32_t>& keys, bool selectFirst);
    // Checks the items of the keys and leaves every other item as it is; a key without an
    // item is passed over. Once the items are indexed, keys in ascending order cost one walk
    // along the index, other keys a search each.
    void CheckItems(const std::vector<uint32_t>& keys);
    // Checks the categories that hold all of the files, marks those holding some as
    // partial and clears the others; fixed items stay.
    void CheckCategoriesOfFiles(CTQWinEngine* engine, const std::vector<uint32_t>& files,
                                bool ensureVisible);
    void SelectItemByKey(uint32_t key);

    // What the item delegate draws: the state image (null when none), the item's icon,
    // the colours of a colour-coded category, and whether the item shows the marker of
    // a checked item hidden below it.
    const QImage* StateImage(const QModelIndex& index) const;
    const QImage* ItemImage(const QModelIndex& index) const;
    bool CategoryColours(const QModelIndex& index, QColor& background, QColor& text) const;
    bool ShowsCheckedMarker(const QModelIndex& index) const;

protected:
    // How many of the files a category holds, for CheckCategoriesOfFiles; throws when the
    // category cannot be read.
    virtual uint32_t CountCategoryFiles(CTQWinEngine* engine, uint32_t id, const CBitVector& files);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using ItemList = std::vector<std::pair<QTreeWidgetItem*, uint32_t>>;
    // The slots of the items in the tree, ordered by key.
    using KeySlots = std::vector<std::pair<uint32_t, size_t>>;

    const SCheckTreeItem* Record(const QTreeWidgetItem* item) const;
    SCheckTreeItem* Record(const QTreeWidgetItem* item);
    // SetCheckState without a word to the model, for batches repainted once; true when
    // the item shows something new.
    bool ShowQuietly(QTreeWidgetItem* item, int32_t state);

    // Applies the toggle rule and tells the parent; the parent's answer.
    intptr_t Toggle(QTreeWidgetItem* item);
    void AttachImageLists();
    // Drops the cache entries of the item and everything below it.
    void ForgetSubtree(const QTreeWidgetItem* item);
    QTreeWidgetItem* Parent(QTreeWidgetItem* parent);
    const ItemList& GetAllItems();
    std::unordered_map<uint32_t, uint32_t> CountShownCategories(CTQWinEngine* engine, const ItemList& items,
                                                                const std::unordered_set<uint32_t>& holding,
                                                                const CBitVector& files);
    const KeySlots& SlotsByKey();
    void AppendItems(QTreeWidgetItem* item, ItemList& list) const;
    void SortChildrenByText(QTreeWidgetItem* parent);
    void SortCategories(QTreeWidgetItem* parent);
    // The categories in the order of their items: inserted so, siblings need no sort.
    std::vector<uint32_t> InSortOrder(std::vector<uint32_t> ids);
    const SCategoryCacheEntry& CategorySortInfo(uint32_t key);
    void CacheSortInfo(uint32_t id, QTreeWidgetItem* item);
    bool HasCheckedDescendant(const QTreeWidgetItem* item) const;
    static int CategoryIcon(CTQWinEngine* engine, const CTQGroup& group);

    bool m_bImageListsAttached = false;
    bool m_bCheckBoxes = true;
    bool m_bCategoryMode = false;
    CTQWinEngine* m_pEngine = nullptr;
    int32_t m_nNextItem = 0;
    const std::vector<QImage>* m_pNormalImages = nullptr;
    // The records of the items made since the last reset, in the slots the items name.
    std::vector<SCheckTreeItem> m_records;
    std::map<uint32_t, SCategoryCacheEntry> m_categoryCache;
    ItemList m_itemList;
    KeySlots m_slotsByKey;
};
