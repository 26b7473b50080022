#include "foundation/SortTreeChildren.h"

#include "TQWinEngine.h"
#include "TreeItemSort.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <unordered_map>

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

} // namespace

int CompareCategoryItems(uint32_t a, uint32_t b, CTQWinEngine* engine) {
    const SSortInfo first = ReadSortInfo(engine, a);
    const SSortInfo second = ReadSortInfo(engine, b);
    return CompareCategorySortInfo(first.position, first.name, second.position, second.name);
}

void SortTreeChildren(CTQWinEngine* engine, QTreeWidget* tree, QTreeWidgetItem* parent) {
    QTreeWidgetItem* const under = parent ? parent : tree ? tree->invisibleRootItem() : nullptr;
    if (!under)
        return;
    // Each child's position and name are read once, not at every comparison.
    std::unordered_map<uint32_t, SSortInfo> infos;
    for (int i = 0; i < under->childCount(); ++i) {
        const uint32_t id = CategoryOf(under->child(i));
        infos.try_emplace(id, ReadSortInfo(engine, id));
    }
    SortTreeItemChildren(under, [&infos](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const SSortInfo& first = infos.at(CategoryOf(a));
        const SSortInfo& second = infos.at(CategoryOf(b));
        return CompareCategorySortInfo(first.position, first.name, second.position, second.name);
    });
}
