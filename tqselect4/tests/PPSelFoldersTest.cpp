#include "PreSelectorFixture.h"

#include "SelCategories.h"
#include "pages/PPSelFolders.h"

#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <algorithm>

// The folders page over two root folders with six sub-folders: the lazily filled tree,
// the modes and what it stores back.
class PPSelFoldersTest : public PreSelectorTest {
protected:
    void SetUp() override {
        PreSelectorTest::SetUp();
        if (HasFatalFailure())
            return;
        AddFolders();
        MakeWith(u"TQSELFolders"_qs, &CPPSelFolders::Make);
    }
    CPPSelFolders& Page() { return PageOf<CPPSelFolders>(); }
    template <class W> W& Control(uint32_t id) {
        for (W* widget : Page().findChildren<W*>())
            if (CTQWnd::GetDlgCtrlID(widget) == id)
                return *widget;
        throw std::logic_error("no control");
    }
    static SSelFolders Record(int32_t mode, std::vector<uint32_t> ids, bool sub = false) {
        SSelFolders record;
        record.Mode = mode;
        record.Folders = std::move(ids);
        record.IncludeSubFolders = sub;
        return record;
    }
    std::vector<uint32_t> Ids(std::initializer_list<const char16_t*> paths) {
        std::vector<uint32_t> ids;
        for (const char16_t* path : paths)
            ids.push_back(m_folders.at(QString::fromUtf16(path)));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Driven as the master drives a page it does not show.
    CTQMemFile LoadAndStore(const SSelFolders& record) {
        CTQMemFile in = FeatureOf(record);
        in.Rewind();
        EXPECT_EQ(Page().Reset(), TQErr::Ok);
        Page().Load(in);
        CTQMemFile out(false, 4096, 4096);
        Page().Store(out);
        return out;
    }
    void LoadShown(const SSelFolders& record) {
        CTQSelector in;
        in.SetFeature(u"TQSELFolders"_qs, FeatureOf(record));
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
        QApplication::processEvents();
    }
    SSelFolders Stored() {
        SSelFolders stored = StoredRecord<SSelFolders>(u"TQSELFolders"_qs);
        std::sort(stored.Folders.begin(), stored.Folders.end());
        return stored;
    }
    std::vector<uint32_t> TreeChecked() {
        std::vector<uint32_t> keys;
        Page().Tree().GetCheckedItems(keys);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(PPSelFoldersTest, LoadAndStoreUnshownKeepsTheListAndTheActiveFolderEmptiesIt) {
    struct Case {
        SSelFolders record;
        SSelFolders expected;
    };
    std::vector<uint32_t> withUnknown = Ids({u"/r1/a/", u"/r2/"});
    withUnknown.push_back(987654);
    const Case cases[] = {
        {Record(1, withUnknown, true), Record(1, withUnknown, true)},
        {Record(1, Ids({u"/r2/d/y/"}), false), Record(1, Ids({u"/r2/d/y/"}), false)},
        {Record(0, Ids({u"/r1/"}), true), Record(0, {}, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.Mode);
        SSelFolders expected = c.expected;
        expected.Active = true;
        CTQMemFile bytes(false, 4096, 4096);
        expected.Store(&bytes, true);
        EXPECT_EQ(SelBuilderTest::Bytes(LoadAndStore(c.record)), SelBuilderTest::Bytes(bytes));
        EXPECT_EQ(Page().Tree().topLevelItemCount(), 0);
    }
}

TEST_F(PPSelFoldersTest, ShowingChecksTheLoadedFoldersAndStoresTheTreesChecks) {
    LoadShown(Record(1, Ids({u"/r1/a/x/", u"/r2/"}), true));
    EXPECT_GT(Page().Tree().topLevelItemCount(), 0);
    EXPECT_EQ(TreeChecked(), Ids({u"/r1/a/x/", u"/r2/"}));
    EXPECT_TRUE(Control<QCheckBox>(CPPSelFolders::SubFoldersId).isChecked());
    const SSelFolders stored = Stored();
    EXPECT_EQ(stored.Folders, Ids({u"/r1/a/x/", u"/r2/"}));
    EXPECT_TRUE(stored.IncludeSubFolders);
    EXPECT_EQ(stored.Mode, 1);
    EXPECT_EQ(stored.Operator, 0);

    // All unchecked after filling: the listed mode with an empty list.
    Page().Tree().SetCheckedItems({}, false);
    const SSelFolders none = Stored();
    EXPECT_EQ(none.Mode, 1);
    EXPECT_TRUE(none.Folders.empty());
}

TEST_F(PPSelFoldersTest, SwitchingToTheActiveFolderEmptiesTheStoredList) {
    LoadShown(Record(1, Ids({u"/r1/"}), false));
    Click(Control<QRadioButton>(CPPSelFolders::ActiveFolderId));
    EXPECT_FALSE(Page().Tree().isEnabled());
    const SSelFolders stored = Stored();
    EXPECT_EQ(stored.Mode, 0);
    EXPECT_TRUE(stored.Folders.empty());
    EXPECT_FALSE(stored.IncludeSubFolders);
}

TEST_F(PPSelFoldersTest, TheTreeFollowsTheModeAlsoOnAnInactivePage) {
    struct Case {
        int32_t mode;
        bool active;
        bool treeEnabled;
    };
    const Case cases[] = {{1, false, true}, {0, true, false}, {0, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.active);
        SSelFolders record = Record(c.mode, {});
        CTQMemFile in = FeatureOf(record, c.active);
        in.Rewind();
        Page().Reset();
        Page().Load(in);
        Show(u"TQSELFolders"_qs);
        // The container greys an inactive page as a whole; the tree's own state counts.
        EXPECT_EQ(!Page().Tree().testAttribute(Qt::WA_ForceDisabled), c.treeEnabled);
        EXPECT_EQ(
            !Control<QCheckBox>(CPPSelFolders::SubFoldersId).testAttribute(Qt::WA_ForceDisabled),
            c.active);
        SelectLimits();
    }
}

TEST_F(PPSelFoldersTest, TheControlsCarryTheirTips) {
    EXPECT_EQ(Control<QRadioButton>(CPPSelFolders::ActiveFolderId).toolTip(),
              u"Work only with the files contained in the active folder"_qs);
    EXPECT_EQ(Control<QRadioButton>(CPPSelFolders::SelectedFoldersId).toolTip(),
              u"Work with all files in the selected folders below"_qs);
    EXPECT_EQ(Page().Tree().toolTip(), u"List of folders in the current database"_qs);
    EXPECT_EQ(Control<QCheckBox>(CPPSelFolders::SubFoldersId).toolTip(),
              u"Also apply matching to sub-folders of the selected folder"_qs);
    EXPECT_EQ(Control<QCheckBox>(CPPSelFolders::InteractiveId).toolTip(), QString());
}

TEST_F(PPSelFoldersTest, AnEngineWithoutADatabaseLeavesTheTreeEmptyAndCountsItFilled) {
    // An engine without an open database gives no root folders.
    CTQWinEngine closed;
    Attach(closed);
    m_master->Container().SetEngine(&closed);
    const SSelFolders record = Record(1, Ids({u"/r1/"}), false);
    CTQMemFile in = FeatureOf(record);
    in.Rewind();
    Page().Reset();
    Page().Load(in);
    Show(u"TQSELFolders"_qs);
    EXPECT_EQ(Page().Tree().topLevelItemCount(), 0);
    // Counted as filled: the store takes the empty tree's checks.
    CTQMemFile out(false, 4096, 4096);
    Page().Store(out);
    out.Rewind();
    SSelFolders stored;
    stored.Load(&out, true);
    EXPECT_TRUE(stored.Folders.empty());
    EXPECT_EQ(stored.Mode, 1);
    m_master->Container().SetEngine(&m_engine);
}

TEST_F(PPSelFoldersTest, AFreshPageStoresTheHandWrittenRecord) {
    CTQMemFile file(false, 4096, 4096);
    Page().Store(file);
    // The common part, then version 16, "SFL", an empty list, the spare word 0, no
    // sub-folders and Mode 0.
    CTQMemFile expected(false, 4096, 4096);
    SSelCoreData common;
    common.Store(&expected, false);
    expected << uint16_t(16) << u"SFL" << std::vector<uint32_t>() << int32_t(0) << false << int32_t(0);
    EXPECT_EQ(SelBuilderTest::Bytes(file), SelBuilderTest::Bytes(expected));
    EXPECT_TRUE(Control<QRadioButton>(CPPSelFolders::ActiveFolderId).isChecked());
}
