#include "foundation/SortTreeChildren.h"

#include "TQWinEngine.h"
#include "TreeItemSort.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>
#include <string>
#include <vector>

namespace {

struct SSortInfo {
    int32_t position = 0;
    QString name;
};

SSortInfo ReadSortInfo(CTQWinEngine* engine, uint32_t id) {
    SSortInfo info;
    if (engine)
        engine->GetGroupSortInfo(id, info.position, info.name);
    return info;
}

uint32_t CategoryOf(const QTreeWidgetItem* item) {
    return item->data(0, Qt::UserRole).toUInt();
}

// A child's sort data, read once for a whole sort. Most names are plain ASCII: theirs is
// kept folded to lower case as well, so that two of them compare as bytes, which orders
// them as the comparison without regard to case does, letter by letter.
struct SEntry {
    const SCategorySortKey* key = nullptr;
    QTreeWidgetItem* item = nullptr;
    bool ascii = true;
    std::string folded;
};

SEntry MakeEntry(const SCategorySortKey& key, QTreeWidgetItem* item) {
    SEntry entry{&key, item, true, {}};
    entry.folded.reserve(size_t(key.name.size()));
    for (const QChar c : key.name) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            entry.ascii = false;
            entry.folded.clear();
            break;
        }
        entry.folded.push_back(char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit));
    }
    return entry;
}

int CompareEntries(const SEntry& a, const SEntry& b) {
    if (a.key->position == b.key->position && a.ascii && b.ascii)
        return a.folded.compare(b.folded);
    return CompareCategorySortInfo(a.key->position, a.key->name, b.key->position, b.key->name);
}

} // namespace

int CompareCategoryItems(uint32_t a, uint32_t b, CTQWinEngine* engine) {
    const SSortInfo first = ReadSortInfo(engine, a);
    const SSortInfo second = ReadSortInfo(engine, b);
    return CompareCategorySortInfo(first.position, first.name, second.position, second.name);
}

void SortTreeChildren(CTQWinEngine* engine, QTreeWidget* tree, QTreeWidgetItem* parent) {
    QTreeWidgetItem* const under = parent ? parent : tree ? tree->invisibleRootItem() : nullptr;
    if (!under || under->childCount() < 2)
        return;
    std::vector<SCategorySortKey> keys;
    keys.reserve(size_t(under->childCount()));
    for (int i = 0; i < under->childCount(); ++i) {
        const SSortInfo info = ReadSortInfo(engine, CategoryOf(under->child(i)));
        keys.push_back({info.position, info.name});
    }
    SortTreeChildren(under, keys);
}

void SortTreeChildren(QTreeWidgetItem* parent, const std::vector<SCategorySortKey>& keys) {
    if (!parent || parent->childCount() < 2 || keys.size() != size_t(parent->childCount()))
        return;
    // Each child's position and name are sorted with it: a comparison asks neither the
    // engine nor the item.
    std::vector<SEntry> entries;
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        entries.push_back(MakeEntry(keys[i], parent->child(int(i))));
    const auto less = [](const SEntry& a, const SEntry& b) { return CompareEntries(a, b) < 0; };
    if (std::is_sorted(entries.begin(), entries.end(), less))
        return;
    std::stable_sort(entries.begin(), entries.end(), less);
    std::vector<QTreeWidgetItem*> order;
    order.reserve(entries.size());
    for (const SEntry& entry : entries)
        order.push_back(entry.item);
    ReorderTreeItemChildren(parent, order);
}

bool IsInSortedPlace(CTQWinEngine* engine, QTreeWidgetItem* item, int32_t position, const QString& name) {
    QTreeWidget* const tree = item ? item->treeWidget() : nullptr;
    QTreeWidgetItem* const parent =
        item && item->parent() ? item->parent() : tree ? tree->invisibleRootItem() : nullptr;
    if (!parent)
        return true;
    const int row = parent->indexOfChild(item);
    if (row > 0) {
        const SSortInfo before = ReadSortInfo(engine, CategoryOf(parent->child(row - 1)));
        if (CompareCategorySortInfo(before.position, before.name, position, name) > 0)
            return false;
    }
    if (row + 1 >= parent->childCount())
        return true;
    const SSortInfo after = ReadSortInfo(engine, CategoryOf(parent->child(row + 1)));
    return CompareCategorySortInfo(position, name, after.position, after.name) <= 0;
}
