#pragma once

// A bare tree view over a standard item model of a folder tree's shape: what any tree of
// those folders costs at the least.
#include "BenchApplication.h"
#include "BigFolderTree.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <unordered_map>

// The same shape in a standard item model: every folder under its parent's item.
inline void FillBare(QStandardItemModel& model, const SBigFolderTree& database, size_t count,
                     std::unordered_map<uint32_t, QStandardItem*>& items) {
    auto* root = new QStandardItem(u"Database"_qs);
    model.appendRow(root);
    items[0] = root;
    for (size_t i = 0; i < count; ++i) {
        auto* item = new QStandardItem(u"f%1"_qs.arg(database.folders[i]));
        items[database.parents[i]]->appendRow(item);
        items[database.folders[i]] = item;
    }
}

// A shown, expanded bare tree of the database's first count folders.
struct SBareTree {
    SBareTree(const SBigFolderTree& database, size_t count) {
        view.resize(300, 700);
        view.setModel(&model);
        FillBare(model, database, count, items);
        view.expandAll();
        view.show();
    }
    QApplication& qt = BenchApplication();
    QStandardItemModel model;
    std::unordered_map<uint32_t, QStandardItem*> items;
    QTreeView view;
};

// The bare tree of all the database's folders built with the database node open, and
// painted once.
inline void PaintBareFolderTree(const SBigFolderTree& database) {
    QStandardItemModel model;
    std::unordered_map<uint32_t, QStandardItem*> items;
    QTreeView view;
    view.resize(300, 700);
    view.setModel(&model);
    FillBare(model, database, database.folders.size(), items);
    view.expand(model.index(0, 0));
    view.show();
    benchmark::DoNotOptimize(view.viewport()->grab());
}
