/*
 * Checks that the tree model keeps reporting the true row of its items while their lists change,
 * and that a postponed sort copes with a removed folder. SNumberedModel builds a small tree and
 * asks for the rows first, so each change meets lists that are already numbered. ExpectRowsTrue
 * then walks the tree from the root and compares the answers with the real positions.
 */
#include "dbwindow/DBRepoTreeModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Item = CDBRepoTreeModel::SItem;

// Every item of the branch answers with its true row, and its index leads back to it.
void ExpectRowsTrue(const CDBRepoTreeModel& model, const Item* item, const std::string& label) {
    for (size_t row = 0; row < item->Children.size(); ++row) {
        const Item* child = item->Children[row].get();
        const QModelIndex index = model.IndexOf(child);
        EXPECT_EQ(index.row(), int(row)) << label << " oid " << child->Oid;
        // The way back must agree as well: the reported row under the parent's index has to lead
        // to the same item pointer.
        EXPECT_EQ(model.index(index.row(), 0, model.IndexOf(item)).internalPointer(), child)
            << label << " oid " << child->Oid;
        ExpectRowsTrue(model, child, label);
    }
}

// Parent a with the children 1, 2 and 3, whose rows were asked (and so numbered), and
// the empty parent b, numbered too.
struct SNumberedModel {
    SNumberedModel() {
        Item* root = model.Reset(u"Database"_qs, 0);
        a = model.Insert(root, -1, CDBRepoTreeModel::FolderNode, 100);
        b = model.Insert(root, -1, CDBRepoTreeModel::FolderNode, 200);
        for (uint32_t oid : {1u, 2u, 3u})
            model.Insert(a, -1, CDBRepoTreeModel::FolderNode, oid);
        // Without these calls no row would be numbered before the change, and a stale number could
        // not show up.
        for (const auto& child : a->Children)
            model.IndexOf(child.get());
        model.IndexOf(b);
    }
    CDBRepoTreeModel model;
    Item* a = nullptr;
    Item* b = nullptr;
};

} // namespace

TEST(DBRepoTreeModel, ItemsKeepTheirTrueRowsAfterInsertsAndMovesIntoNumberedLists) {
    const struct {
        const char* label;
        std::function<void(SNumberedModel&)> change;
    } cases[] = {
        {"appended", [](SNumberedModel& m) { m.model.Insert(m.a, -1, CDBRepoTreeModel::FolderNode, 4); }},
        {"inserted in the middle",
         [](SNumberedModel& m) { m.model.Insert(m.a, 2, CDBRepoTreeModel::FolderNode, 4); }},
        {"moved to the end of another list",
         [](SNumberedModel& m) {
             // Numbers the list of b before 3 arrives. Afterwards b holds 4 and 3 at rows 0 and 1,
             // and a keeps 1 and 2.
             m.model.Insert(m.b, -1, CDBRepoTreeModel::FolderNode, 4);
             m.model.IndexOf(m.b->Children.front().get());
             m.model.Move(m.model.Find(3), m.b, -1);
         }},
        {"moved within its list",
         [](SNumberedModel& m) { m.model.Move(m.model.Find(3), m.a, 0); }},
        {"removed from the middle",
         [](SNumberedModel& m) { m.model.Remove(m.model.Find(2)); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a new model, so no change sees the numbering another one left.
        SNumberedModel m;
        c.change(m);
        ExpectRowsTrue(m.model, m.model.Root(), c.label);
    }
}

// A folder whose children wait for their sort can go before they are sorted.
TEST(DBRepoTreeModel, DeferredSortSortsWhatIsLeftAndForgetsRemovedItems) {
    SNumberedModel m;
    m.model.Insert(m.a, 0, CDBRepoTreeModel::FolderNode, 9);
    m.model.Insert(m.b, -1, CDBRepoTreeModel::FolderNode, 8);
    m.model.Insert(m.b, -1, CDBRepoTreeModel::FolderNode, 7);
    m.model.DeferSort(m.a);
    m.model.DeferSort(m.b);
    // Deferring b a second time must make no difference: one SortDeferred still leaves nothing
    // waiting.
    m.model.DeferSort(m.b);
    // Takes the children 9, 1, 2 and 3 along. The waiting sort of a must go with it, while b,
    // holding 8 and 7, still waits.
    m.model.Remove(m.a);
    ASSERT_TRUE(m.model.HasDeferredSorts());
    m.model.SortDeferred([](const Item& x, const Item& y) { return x.Oid < y.Oid; });
    EXPECT_FALSE(m.model.HasDeferredSorts());
    ASSERT_EQ(m.b->Children.size(), 2u);
    EXPECT_EQ(m.b->Children[0]->Oid, 7u);
    EXPECT_EQ(m.b->Children[1]->Oid, 8u);
    EXPECT_FALSE(m.b->SortDeferred);
    EXPECT_EQ(m.model.Find(9), nullptr);
    ExpectRowsTrue(m.model, m.model.Root(), "after the sort");
}
