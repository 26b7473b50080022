#include "PreSelectorFixture.h"

#include "pages/PPSelCategory.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>

// What a category tree shows: each item's depth, text, tick and whether it is open, in
// tree order, then the current item and the scroll position.
static QStringList Shown(CCheckTreeCtrl& tree) {
    QStringList shown;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        shown << u"%1 %2 %3 %4"_qs.arg(depth).arg((*it)->text(0)).arg(tree.GetCheckState(*it)).arg((*it)->isExpanded());
    }
    shown << u"current %1"_qs.arg(tree.currentItem() ? tree.currentItem()->text(0) : QString());
    shown << u"scroll %1 %2"_qs.arg(tree.verticalScrollBar()->value()).arg(tree.horizontalScrollBar()->value());
    return shown;
}

// The categories page over the small category tree: what it shows for each stored mode,
// the lazily filled tree and what it stores back.
class PPSelCategoryTest : public PreSelectorTest {
protected:
    void SetUp() override {
        PreSelectorTest::SetUp();
        if (!HasFatalFailure())
            MakeWith(Categories, &CPPSelCategory::Make);
    }
    CPPSelCategory& Page() { return PageOf<CPPSelCategory>(); }
    template <class W> W& Control(uint32_t id) {
        for (W* widget : Page().findChildren<W*>())
            if (CTQWnd::GetDlgCtrlID(widget) == id)
                return *widget;
        throw std::logic_error("no control");
    }
    SSelCategories Record(int32_t mode, std::vector<uint32_t> ids, int32_t op = 0) {
        SSelCategories record;
        record.Mode = mode;
        record.Categories = std::move(ids);
        record.Operator = op;
        return record;
    }
    void Load(const SSelCategories& record) {
        CTQSelector in;
        in.SetFeature(Categories, FeatureOf(record));
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
        SelectLimits();
    }
    std::vector<uint32_t> Ids(std::initializer_list<const char*> names) {
        std::vector<uint32_t> ids;
        for (const char* name : names)
            ids.push_back(m_categories.at(QString::fromLatin1(name)));
        return ids;
    }
    // What a tree of the given size filled from the database now and ticked shows.
    QStringList FilledNow(const QSize& size, const std::vector<uint32_t>& ticked) {
        std::vector<uint32_t> ids;
        EXPECT_EQ(m_engine.GetGroups(ids), TQErr::Ok);
        CCheckTreeCtrl fresh;
        fresh.resize(size);
        EXPECT_EQ(fresh.FillCategories(&m_engine, ids, false, true, false), TQErr::Ok);
        fresh.SetCheckedItems(ticked, false);
        return Shown(fresh);
    }
    using Checks = std::map<QString, int32_t>;
    // The check state of every category item that is not unchecked.
    Checks TreeChecks() {
        Checks checks;
        CCheckTreeCtrl& tree = Page().Tree();
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (const int32_t state = tree.GetCheckState(*it); state != 0)
                checks[(*it)->text(0)] = state;
        return checks;
    }
};

TEST_F(PPSelCategoryTest, EachStoredModeShowsItsChoicesAndEnabling) {
    struct Case {
        int32_t mode;
        bool activeCategory, selected, same, sameEnabled, treeEnabled;
    };
    const Case cases[] = {
        // First, while the tree is still empty.
        {2, true, false, false, false, false},
        {0, false, true, true, true, false},
        {1, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Load(Record(c.mode, Ids({"A"}), 1));
        Show(Categories);
        EXPECT_EQ(Control<QRadioButton>(CPPSelCategory::ActiveCategoryId).isChecked(),
                  c.activeCategory);
        EXPECT_EQ(Control<QRadioButton>(CPPSelCategory::SelectedCategoriesId).isChecked(),
                  c.selected);
        EXPECT_EQ(Control<QCheckBox>(CPPSelCategory::SameAsOriginalsId).isChecked(), c.same);
        EXPECT_EQ(Control<QCheckBox>(CPPSelCategory::SameAsOriginalsId).isEnabled(), c.sameEnabled);
        EXPECT_EQ(Page().Tree().isEnabled(), c.treeEnabled);
        EXPECT_EQ(Control<QRadioButton>(CPPSelCategory::OrId).isEnabled(), c.treeEnabled);
        EXPECT_EQ(Control<QRadioButton>(CPPSelCategory::AndId).isEnabled(), c.treeEnabled);
        EXPECT_TRUE(Control<QRadioButton>(CPPSelCategory::AndId).isChecked());
        // The active category never needs the tree.
        EXPECT_EQ(Page().Tree().topLevelItemCount() > 0, c.selected);
        SelectLimits();
    }
}

TEST_F(PPSelCategoryTest, AnUnshownPageStoresTheLoadedListByteEqualWithoutFillingTheTree) {
    // The master shows the first active page it loads; the page is driven as it drives
    // the pages it does not show. The list names an OID the database does not hold;
    // unshown, nothing is dropped.
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        std::vector<uint32_t> ids = Ids({"B2x", "A"});
        ids.push_back(987654);
        SSelCategories record = Record(mode, ids, 1);
        // The originals' categories need the originals.
        record.NeedsOriginals = mode == 0;
        CTQMemFile in = FeatureOf(record);
        in.Rewind();
        ASSERT_EQ(Page().Reset(), TQErr::Ok);
        Page().Load(in);
        CTQMemFile out(false, 4096, 4096);
        Page().Store(out);
        EXPECT_EQ(SelBuilderTest::Bytes(out), SelBuilderTest::Bytes(FeatureOf(record)));
        EXPECT_EQ(Page().Tree().topLevelItemCount(), 0);
    }
}

TEST_F(PPSelCategoryTest, ShowingTicksTheLoadedCategoriesAndStoresOnlyTheTreesOnes) {
    std::vector<uint32_t> ids = Ids({"A1x", "C"});
    ids.push_back(987654);
    Load(Record(1, ids));
    Show(Categories);
    EXPECT_GT(Page().Tree().topLevelItemCount(), 0);
    const Checks checks = TreeChecks();
    EXPECT_EQ(checks.count(u"A1x"_qs), 1u);
    EXPECT_EQ(checks.count(u"C"_qs), 1u);
    EXPECT_EQ(checks.count(u"B"_qs), 0u);
    const SSelCategories stored = StoredRecord<SSelCategories>(Categories);
    std::vector<uint32_t> sorted = stored.Categories;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint32_t> expected = Ids({"A1x", "C"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(stored.Mode, 1);
}

TEST_F(PPSelCategoryTest, TheActiveCategoryClickedNeverFillsTheTree) {
    Load(Record(2, Ids({"A"})));
    Show(Categories);
    Click(Control<QRadioButton>(CPPSelCategory::ActiveCategoryId));
    EXPECT_EQ(Page().Tree().topLevelItemCount(), 0);
    EXPECT_EQ(StoredRecord<SSelCategories>(Categories).Mode, 2);
    // The other scope fills it on its click.
    Click(Control<QRadioButton>(CPPSelCategory::SelectedCategoriesId));
    EXPECT_GT(Page().Tree().topLevelItemCount(), 0);
}

TEST_F(PPSelCategoryTest, TheGreyedOriginalsBoxCountsAsUntickedUnderTheActiveCategory) {
    Load(Record(1, Ids({"A"})));
    Show(Categories);
    Click(Control<QCheckBox>(CPPSelCategory::SameAsOriginalsId));
    const SSelCategories originals = StoredRecord<SSelCategories>(Categories);
    EXPECT_EQ(originals.Mode, 0);
    EXPECT_TRUE(originals.NeedsOriginals);

    Click(Control<QRadioButton>(CPPSelCategory::ActiveCategoryId));
    EXPECT_FALSE(Control<QCheckBox>(CPPSelCategory::SameAsOriginalsId).isEnabled());
    const SSelCategories active = StoredRecord<SSelCategories>(Categories);
    EXPECT_EQ(active.Mode, 2);
    EXPECT_FALSE(active.NeedsOriginals);

    Click(Control<QRadioButton>(CPPSelCategory::SelectedCategoriesId));
    EXPECT_TRUE(Control<QCheckBox>(CPPSelCategory::SameAsOriginalsId).isChecked());
    EXPECT_EQ(StoredRecord<SSelCategories>(Categories).Mode, 0);
}

TEST_F(PPSelCategoryTest, AFreshPageShowsTheChoiceItStores) {
    SSelCategories fresh;
    fresh.Reset();
    CPPSelCategory& page = Page();
    EXPECT_TRUE(Control<QRadioButton>(CPPSelCategory::SelectedCategoriesId).isChecked());
    EXPECT_TRUE(Control<QCheckBox>(CPPSelCategory::SameAsOriginalsId).isChecked());
    CTQMemFile file(false, 4096, 4096);
    page.Store(file);
    // The hand-written layout: the common part, then version 16, "SCT", Mode 0, an empty
    // list and Operator 0.
    CTQMemFile expected(false, 4096, 4096);
    SSelCoreData common;
    common.Store(&expected, false);
    expected << uint16_t(16) << u"SCT" << int32_t(0) << std::vector<uint32_t>() << int32_t(0);
    EXPECT_EQ(SelBuilderTest::Bytes(file), SelBuilderTest::Bytes(expected));
}

TEST_F(PPSelCategoryTest, CheckChangesInTheTreeStand) {
    Load(Record(1, {}));
    Show(Categories);
    CCheckTreeCtrl& tree = Page().Tree();
    QTreeWidgetItem* b = tree.findItems(u"B"_qs, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(b, nullptr);
    tree.scrollToItem(b);
    const QRect rect = tree.visualItemRect(b);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 8, rect.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(StoredRecord<SSelCategories>(Categories).Categories, Ids({"B"}));
}

// A page shown for one template, then the categories changed (or not) and the page
// left, another template loaded and the page shown again: the tree shows what a tree
// filled from the database now shows, ticked for the second template alone.
TEST_F(PPSelCategoryTest, ALoadAfterTheCategoriesChangedShowsThemAsTheyAreNow) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool sameItems;
    };
    const Case cases[] = {
        {"unchanged", [] {}, true},
        {"added", [this] { AddCategory(u"D"_qs, 0); }, false},
        {"added below", [this] { AddCategory(u"A0"_qs, m_categories.at(u"A"_qs)); }, false},
        {"renamed",
         [this] {
             CTQGroup group;
             ASSERT_EQ(m_engine.GetGroup(m_categories.at(u"B2"_qs), group), TQErr::Ok);
             group.Name() = u"Bb"_qs;
             ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
         },
         false},
        {"removed", [this] { ASSERT_EQ(m_engine.RemoveGroup(m_categories.at(u"C3x"_qs)), TQErr::Ok); }, false},
        {"moved to the top",
         [this] { ASSERT_EQ(m_engine.ReorderGroup(m_categories.at(u"C"_qs), m_categories.at(u"A"_qs), true), TQErr::Ok); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Record(1, Ids({"A1x", "C"})));
        Show(Categories);
        CCheckTreeCtrl& tree = Page().Tree();
        // What the user may change on the tree before the page is left.
        tree.expandAll();
        tree.setCurrentItem(tree.findItems(u"B2x"_qs, Qt::MatchExactly | Qt::MatchRecursive).value(0));
        tree.SetCheckState(tree.findItems(u"A2"_qs, Qt::MatchExactly | Qt::MatchRecursive).value(0), 1);
        // A mark no item of a new fill carries.
        constexpr int kMark = Qt::UserRole + 100;
        tree.topLevelItem(0)->setData(0, kMark, true);
        const QStringList before = FilledNow(tree.size(), Ids({"B", "A3"}));
        c.change();
        Load(Record(1, Ids({"B", "A3"})));
        Show(Categories);
        const QStringList now = FilledNow(tree.size(), Ids({"B", "A3"}));
        // Each change shows.
        EXPECT_EQ(now == before, c.sameItems);
        EXPECT_EQ(Shown(tree), now);
        EXPECT_EQ(tree.topLevelItem(0)->data(0, kMark).isValid(), c.sameItems);
        const SSelCategories stored = StoredRecord<SSelCategories>(Categories);
        std::vector<uint32_t> ticked = stored.Categories;
        std::sort(ticked.begin(), ticked.end());
        std::vector<uint32_t> expected = Ids({"B", "A3"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ticked, expected);
        SelectLimits();
    }
}

// A database without categories: the shown tree is empty and the stored list too.
using PPSelCategoryEmptyDatabaseTest = MasterTest;

TEST_F(PPSelCategoryEmptyDatabaseTest, StoresAnEmptyList) {
    CSelPageTable::SetMaker(Categories, &CPPSelCategory::Make);
    Make();
    CPPSelCategory* page = nullptr;
    for (CPPSelBase* made : m_master->Pages())
        if (auto* found = dynamic_cast<CPPSelCategory*>(made))
            page = found;
    ASSERT_NE(page, nullptr);
    SSelCategories record;
    record.Active = true;
    record.Mode = 1;
    record.Categories = {12345};
    CTQMemFile in(false, 4096, 4096);
    record.Store(&in, true);
    CTQSelector selector;
    selector.SetFeature(Categories, in);
    ASSERT_EQ(m_master->LoadSelector(selector), TQErr::Ok);
    QApplication::processEvents();
    EXPECT_EQ(page->Tree().topLevelItemCount() > 0 ? page->Tree().topLevelItem(0)->childCount() : 0, 0);
    CTQSelector out;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
    CTQMemFile stored;
    ASSERT_TRUE(out.GetFeature(Categories, stored));
    SSelCategories back;
    back.Load(&stored, true);
    EXPECT_TRUE(back.Categories.empty());
    EXPECT_EQ(back.Mode, 1);
}
