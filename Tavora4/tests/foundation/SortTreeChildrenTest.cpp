#include "foundation/SortTreeChildren.h"
#include "GuiTestApplication.h"
#include "NewWinDatabase.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A database of the document engine whose categories a tree shows, one item each with
// the category id as its data.
class SortTreeChildrenTest : public ::testing::Test {
protected:
    // The widgets of the fixture need the application before they are made.
    static void SetUpTestSuite() { GuiTestApplication(); }
    void SetUp() override {
        OpenNewWinDatabase(m_dir.Path(u"db.tqd4"), m_engine);
    }
    uint32_t AddCategory(const QString& name, int32_t position) {
        CTQGroup group;
        group.Name() = name;
        group.SortSequence() = position;
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& name, int32_t position) {
        auto* item = new QTreeWidgetItem(QStringList{name});
        item->setData(0, Qt::UserRole, AddCategory(name, position));
        if (parent)
            parent->addChild(item);
        else
            m_tree.addTopLevelItem(item);
        return item;
    }
    static QStringList Texts(const QTreeWidgetItem* parent) {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    TempFolder m_dir;
    CTQWinEngine m_engine;
    QTreeWidget m_tree;
};

TEST_F(SortTreeChildrenTest, PositionsFirstThenNamesWithoutRegardToCase) {
    AddItem(nullptr, u"beta"_qs, 2);
    AddItem(nullptr, u"Alpha"_qs, 2);
    AddItem(nullptr, u"gamma"_qs, 1);
    SortTreeChildren(&m_engine, &m_tree, nullptr);
    EXPECT_EQ(Texts(m_tree.invisibleRootItem()), (QStringList{u"gamma"_qs, u"Alpha"_qs, u"beta"_qs}));
}

TEST_F(SortTreeChildrenTest, EqualCategoriesKeepTheirOrderAndGrandchildrenStay) {
    QTreeWidgetItem* const parent = AddItem(nullptr, u"parent"_qs, 0);
    AddItem(parent, u"same"_qs, 3);
    AddItem(parent, u"SAME"_qs, 3);
    QTreeWidgetItem* const first = AddItem(parent, u"first"_qs, -1);
    AddItem(first, u"z"_qs, 0);
    AddItem(first, u"a"_qs, 0);
    m_tree.expandItem(first);
    m_tree.setCurrentItem(first);
    SortTreeChildren(&m_engine, &m_tree, parent);
    EXPECT_EQ(Texts(parent), (QStringList{u"first"_qs, u"same"_qs, u"SAME"_qs}));
    EXPECT_EQ(Texts(first), (QStringList{u"z"_qs, u"a"_qs}));
    EXPECT_TRUE(first->isExpanded());
    EXPECT_EQ(m_tree.currentItem(), first);
}

// The state of items deeper down comes back too: an expanded item below a collapsed one,
// and a selected one below another branch.
TEST_F(SortTreeChildrenTest, ExpandedAndSelectedItemsBelowTheSortedOnesKeepTheirState) {
    QTreeWidgetItem* const later = AddItem(nullptr, u"later"_qs, 2);
    QTreeWidgetItem* const sooner = AddItem(nullptr, u"sooner"_qs, 1);
    QTreeWidgetItem* const hidden = AddItem(later, u"hidden"_qs, 0);
    AddItem(hidden, u"leaf"_qs, 0);
    QTreeWidgetItem* const chosen = AddItem(sooner, u"chosen"_qs, 0);
    m_tree.expandItem(hidden);
    chosen->setSelected(true);
    SortTreeChildren(&m_engine, &m_tree, nullptr);
    EXPECT_EQ(Texts(m_tree.invisibleRootItem()), (QStringList{u"sooner"_qs, u"later"_qs}));
    EXPECT_TRUE(hidden->isExpanded());
    EXPECT_FALSE(later->isExpanded());
    EXPECT_TRUE(chosen->isSelected());
    EXPECT_FALSE(hidden->isSelected());
}

TEST_F(SortTreeChildrenTest, CompareCategoryItemsAnswersLikeACallback) {
    const uint32_t low = AddCategory(u"b"_qs, 1);
    const uint32_t high = AddCategory(u"a"_qs, 2);
    const uint32_t twin = AddCategory(u"B"_qs, 1);
    EXPECT_LT(CompareCategoryItems(low, high, &m_engine), 0);
    EXPECT_GT(CompareCategoryItems(high, low, &m_engine), 0);
    EXPECT_EQ(CompareCategoryItems(low, twin, &m_engine), 0);
}

} // namespace
