#pragma once

#include "BitVector.h"
#include "SQLiteTransaction.h"
#include "TQEngine.h"
#include "TQGroup.h"
#include "TQWinEngine.h"

#include <QString>
#include <initializer_list>
#include <vector>

// Categories added to an open database in levels (the number of categories of each level,
// each one's parent on the level above), each holding filesPerCategory files among the
// first spread ids; what was added, in order.
struct SBigCategoryTree {
    std::vector<uint32_t> ids;
    std::vector<QString> names;
    std::vector<int> parents; // index into ids, -1 for a top category
    std::vector<CBitVector> sets;
};

inline SBigCategoryTree AddBigCategoryTree(CTQWinEngine& engine, std::initializer_list<uint32_t> levels,
                                           uint32_t filesPerCategory, uint32_t spread) {
    SBigCategoryTree tree;
    CSQLiteTransaction transaction(engine.DB(), true);
    transaction.BeginTrans();
    uint32_t levelStart = 0;
    uint32_t previousStart = 0;
    uint32_t previousCount = 0;
    for (uint32_t count : levels) {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = levelStart + i;
            CTQGroup group;
            group.Name() = QStringLiteral("Category %1").arg((index * 7919u) % 10007u);
            group.SortSequence() = int32_t(index % 3);
            const int parent = previousCount ? int(previousStart + i % previousCount) : -1;
            group.Parent() = parent < 0 ? 0 : tree.ids[size_t(parent)];
            for (uint32_t k = 0; k < filesPerCategory; ++k)
                group.Images().Set(1 + (index * 131u + k * 2503u) % spread);
            static_cast<CTQEngine&>(engine).AddGroup(group);
            tree.ids.push_back(group.Oid());
            tree.names.push_back(group.Name());
            tree.parents.push_back(parent);
            tree.sets.push_back(group.Images());
        }
        previousStart = levelStart;
        previousCount = count;
        levelStart += count;
    }
    transaction.Commit();
    return tree;
}
