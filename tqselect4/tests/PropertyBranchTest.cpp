/*
 * Checks how a load builds the tree branches for image property columns and for match plug-ins,
 * and when it keeps or rebuilds their pages. SetUp adds a column for each value type and replaces
 * the library's property makers with test makers that note the pages they make. The tests load
 * selectors into the master and count those pages: an unchanged count means that the existing ones
 * were reused. The makers sit in a static table, so they are taken out again at the end.
 */
#include "SelBuilderFixture.h"

#include "TQMatchPlugIn.h"
#include "TQTable.h"

// The "User-defined Properties" branch: one item per column of the image property set,
// a page where the column's type has one.
class PropertyBranchTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        // One column for each type number, added in order, so the position of a column or of its
        // tree item equals its type; the tests index by type because of this.
        for (int type = 0; type <= 13; ++type) {
            CTQTable::STQColumn column;
            column.name = QStringLiteral("Column%1").arg(type);
            column.valueType = CTQProperty::EType(type);
            ASSERT_EQ(m_engine.GetPropertyDatabase()->TableAddColumn(CTQPropDB::ImageSet, column), TQErr::Ok)
                << type;
        }
        // Only the test's makers: the library's own come back after the test.
        for (int type = 0; type < CSelPageTable::PropertyTypes; ++type)
            m_libraryMakers[size_t(type)] = CSelPageTable::SetPropertyMaker(CTQProperty::EType(type), {});
        // Numbers get a page; booleans get one that refuses its column.
        for (const auto& [type, accepts] : {std::pair{CTQProperty::eInt, true}, std::pair{CTQProperty::eBool, false}})
            CSelPageTable::SetPropertyMaker(type, {[this](QWidget* parent) {
                                                       // Ownership goes to the caller and m_made keeps a
                                                       // plain pointer. The page is noted before its column
                                                       // is accepted, so a build of the branch adds two
                                                       // entries: the number page and the refused boolean
                                                       // page.
                                                       auto page = std::make_unique<CTestSelPage>(
                                                           parent, QString(), QString(), STestPageOptions());
                                                       m_made.push_back(page.get());
                                                       return page;
                                                   },
                                                   [accepts = accepts](CPPSelBase& page, const CTQTable&,
                                                                       const STQTableColumn& column, CTQWinEngine*) {
                                                       // The page handed in comes from the maker above,
                                                       // which makes nothing but CTestSelPage, so the
                                                       // static cast holds.
                                                       auto& test = static_cast<CTestSelPage&>(page);
                                                       // Leaves the column's name in the record, which a
                                                       // later reset has to clear: the tests expect an
                                                       // empty text after an empty load.
                                                       test.Record().Text = column.name;
                                                       return accepts;
                                                   },
                                                   {},
                                                   {}});
    }
    // The test makers capture this fixture, so they must be out of the static table before it is
    // destroyed.
    void TearDown() override {
        for (int type = 0; type < CSelPageTable::PropertyTypes; ++type)
            CSelPageTable::SetPropertyMaker(CTQProperty::EType(type), std::move(m_libraryMakers[size_t(type)]));
        MasterTest::TearDown();
    }

    // Pages in the order they were made, refused ones included. The pointers do not own, and
    // entries from an earlier build must not be used after a rebuild.
    std::vector<CTestSelPage*> m_made;
    std::array<CSelPageTable::SPropertyMaker, CSelPageTable::PropertyTypes> m_libraryMakers;
};

TEST_F(PropertyBranchTest, EveryColumnGetsAnItemInSetOrderAndOnlyTypesWithAPageGetOne) {
    Make();
    QTreeWidgetItem* group = m_master->GroupItem(ESelGroup::UserDefinedProperties);
    // The branch is filled by the load, not by making the master.
    EXPECT_EQ(group->childCount(), 0);
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    ASSERT_EQ(group->childCount(), 14);
    for (int type = 0; type <= 13; ++type) {
        QTreeWidgetItem* item = group->child(type);
        EXPECT_EQ(item->text(0), QStringLiteral("Column%1").arg(type));
        // The boolean column had a maker too, but it refused the column, so its item stays without
        // a page like those of the types that have no maker.
        EXPECT_EQ(CSelDefTree::PageOf(item) != nullptr, type == CTQProperty::eInt) << type;
    }
    EXPECT_EQ(m_master->PropertyPages().size(), 1u);
    // The refused boolean page leaves this entry in the log while the load still returns Ok.
    EXPECT_TRUE(LogText().contains(u"Error adding property page in call to InitFromPropDB"_qs));
    // Selecting a column without page shows none and hides the box.
    m_master->Tree().setCurrentItem(group->child(13));
    EXPECT_EQ(m_master->Container().CurrentPage(), nullptr);
    EXPECT_FALSE(m_master->Caption().Check().isVisible());
}

TEST_F(PropertyBranchTest, ALoadOverTheSameColumnsKeepsThePagesResetAndAChangedSetMakesThemAgain) {
    Make();
    QTreeWidgetItem* group = m_master->GroupItem(ESelGroup::UserDefinedProperties);
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    // Two pages, the number page first because its column comes before the boolean one.
    ASSERT_EQ(m_made.size(), 2u);
    CTestSelPage* page = m_made[0];
    ASSERT_EQ(CSelDefTree::PageOf(group->child(CTQProperty::eInt)), page);
    CTQSelector in;
    in.SetFeature(page->GetKey(), Feature(true, {1, 2, u"kept"_qs}));
    ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    // Still two, so the selector was loaded into the existing page.
    EXPECT_EQ(m_made.size(), 2u);
    EXPECT_TRUE(page->IsActive());
    EXPECT_EQ(page->Edit(CTestSelPage::TextId).text(), u"kept"_qs);
    EXPECT_TRUE(CSelDefTree::IsBold(group->child(CTQProperty::eInt)));

    // The kept page shows nothing of the previous selector.
    m_master->Tree().setCurrentItem(group->child(CTQProperty::eInt));
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    EXPECT_EQ(m_made.size(), 2u);
    EXPECT_FALSE(page->IsActive());
    EXPECT_EQ(page->Edit(CTestSelPage::TextId).text(), QString());
    EXPECT_FALSE(CSelDefTree::IsBold(group->child(CTQProperty::eInt)));

    // A column renamed since the pages were made: the branch is made again.
    CTQTable set;
    ASSERT_EQ(m_engine.GetImagePropertiesTable(set), TQErr::Ok);
    // A copy of the whole column with just the name changed, so the set keeps its 14 columns in
    // their places.
    CTQTable::STQColumn renamed = set.Columns()[CTQProperty::eInt];
    renamed.name = u"Renamed"_qs;
    ASSERT_EQ(m_engine.GetPropertyDatabase()->TableModifyColumn(CTQPropDB::ImageSet, renamed), TQErr::Ok);
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    EXPECT_EQ(group->childCount(), 14);
    // Both makers ran again, so the new number page is at index 2. The local page pointer belongs
    // to the earlier build and is not used from here on.
    ASSERT_EQ(m_made.size(), 4u);
    EXPECT_EQ(CSelDefTree::PageOf(group->child(CTQProperty::eInt)), m_made[2]);
    EXPECT_EQ(group->child(CTQProperty::eInt)->text(0), u"Renamed"_qs);
    EXPECT_EQ(m_made[2]->Edit(CTestSelPage::TextId).text(), QString());
    EXPECT_EQ(m_master->PropertyPages().size(), 1u);
}

TEST_F(PropertyBranchTest, ThePlugInBranchIsBuiltOnceAndLoadsItsPages) {
    auto& plugIns = m_engine.GetMatchPlugIns();
    // The hosts have no module loaded; the maker below uses nothing but their position in the
    // list.
    for (int i = 0; i < 2; ++i)
        plugIns.push_back(std::make_unique<CTQMatchPlugIn>());
    int made = 0;
    CSelPageTable::SetPlugInMaker([&made](QWidget* parent, CTQWinEngine&, size_t position) {
        ++made;
        // Positions count from 0, so "Plug-In 1" is the second page, child 1 of the group, and its
        // key is the prefix followed by that name.
        const QString name = QStringLiteral("Plug-In %1").arg(position);
        return std::make_unique<CTestSelPage>(parent, u"TQSELPlugIn"_qs + name, name, STestPageOptions());
    });
    Make();
    QTreeWidgetItem* group = m_master->GroupItem(ESelGroup::PlugInSelectors);
    CTQSelector in;
    in.SetFeature(u"TQSELPlugInPlug-In 1"_qs, Feature(true, {1, 2, u"plugged"_qs}));
    // The second pass loads the same selector again, and the count of 2 must not grow.
    for (int load = 0; load < 2; ++load) {
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
        ASSERT_EQ(group->childCount(), 2);
        EXPECT_EQ(made, 2) << "load " << load;
        EXPECT_EQ(group->child(1)->text(0), u"Plug-In 1"_qs);
        EXPECT_TRUE(CSelDefTree::IsBold(group->child(1)));
        EXPECT_TRUE(group->isExpanded());
    }
    auto* page = static_cast<CTestSelPage*>(CSelDefTree::PageOf(group->child(1)));
    EXPECT_EQ(page->Edit(CTestSelPage::TextId).text(), u"plugged"_qs);
    CTQSelector out;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
    EXPECT_EQ(FeatureBytes(out, u"TQSELPlugInPlug-In 1"_qs), FeatureBytes(in, u"TQSELPlugInPlug-In 1"_qs));
    // The master and its pages go first, then the maker, which refers to the local counter, and
    // the plug-ins last.
    m_master.reset();
    CSelPageTable::SetPlugInMaker({});
    plugIns.clear();
}
