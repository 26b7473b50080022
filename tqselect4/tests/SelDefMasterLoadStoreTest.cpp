/*
 * Feeds selectors into the master's pages and checks both what the pages show and the bytes that a
 * store writes back. A load resets the pages before it fills them, so several tests first load a
 * full selector and then check that nothing of it is left after an empty, damaged or failing load.
 * Expected bytes mostly come from the fixture's Feature helper; one test spells them out by hand
 * to pin the stored layout. Failures are checked through the returned code and, in some tests, the
 * engine's log.
 */
#include "SelBuilderFixture.h"

#include "ByteMutations.h"
#include "builder/PPSelBase.h"

// Loading fills the pages from the selector's features, storing writes back only the
// switched-on ones.
using SelDefMasterLoadStoreTest = MasterTest;

TEST_F(SelDefMasterLoadStoreTest, StoreWritesOnlyActivePagesAndOrsTheirNeedForOriginals) {
    Make();
    CTQSelector in;
    in.SetFeature(FileSize, Feature(true, {5, 50, u"size"_qs}, true));
    // This feature also asks for originals but is inactive, so the store must leave it out.
    in.SetFeature(Categories, Feature(false, {1, 2, u"cats"_qs}, true));
    ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    EXPECT_TRUE(m_pages[FileSize]->IsActive());
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), u"size"_qs);
    EXPECT_FALSE(m_pages[Categories]->IsActive());

    CTQSelector out;
    // The name is set before the store to show that storing replaces the features and keeps the
    // other properties.
    out.Properties().Name = u"kept"_qs;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
    EXPECT_EQ(out.Properties().Features.size(), 1u);
    EXPECT_EQ(FeatureBytes(out, Categories), QByteArray("<none>"));
    EXPECT_EQ(FeatureBytes(out, FileSize), Bytes(Feature(true, {5, 50, u"size"_qs}, true)));
    EXPECT_TRUE(out.Properties().NeedsOriginals);
    EXPECT_EQ(out.Properties().Name, u"kept"_qs);
}

TEST_F(SelDefMasterLoadStoreTest, AShorterRecordStoredAfterALongerHoldsOnlyItsOwnBytes) {
    Make();
    const STestSelRecord longer{1, 2, QString(40, u'L')};
    const STestSelRecord shorter{3, 4, u"s"_qs};
    CTQSelector in;
    // Categories comes before File Size in store order, so the long record is written first. If
    // its bytes stayed in a shared buffer, they would show up behind the short one.
    in.SetFeature(Categories, Feature(true, longer));
    in.SetFeature(FileSize, Feature(true, shorter));
    ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    CTQSelector out;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);

    const QByteArray longBytes = Bytes(Feature(true, longer));
    const QByteArray shortBytes = Bytes(Feature(true, shorter));
    // Without this difference in length a leftover tail could not show.
    ASSERT_LT(shortBytes.size(), longBytes.size());
    EXPECT_EQ(FeatureBytes(out, Categories), longBytes);
    EXPECT_EQ(FeatureBytes(out, FileSize), shortBytes);
    ASSERT_EQ(m_master->LoadSelector(out), TQErr::Ok);
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), u"s"_qs);
}

TEST_F(SelDefMasterLoadStoreTest, AStoredFeatureWithAnotherPagesTailStillLoads) {
    Make();
    // Selectors stored before carry the tail of a longer record after their own.
    const QByteArray own = Bytes(Feature(true, {3, 4, u"s"_qs}));
    const QByteArray longer = Bytes(Feature(true, {1, 2, QString(40, u'L')}));
    // The feature is as long as the longer record but starts with the complete short one. The load
    // must stop at the short record's end, and the store below must write it back without the
    // tail.
    ASSERT_EQ(m_master->LoadSelector(SelectorWith(FileSize, own + longer.mid(own.size()))), TQErr::Ok);
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), u"s"_qs);
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::UpperId).text(), u"4"_qs);
    CTQSelector out;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
    EXPECT_EQ(FeatureBytes(out, FileSize), own);
}

TEST_F(SelDefMasterLoadStoreTest, AnEmptySelectorResetsEveryPageAndKeepsTheSelectedItem) {
    Make();
    CTQSelector full;
    full.SetFeature(FileSize, Feature(true, {7, 8, u"x"_qs}));
    ASSERT_EQ(m_master->LoadSelector(full), TQErr::Ok);
    QTreeWidgetItem* categories = Item(*m_master, TitleOf(Categories));
    // Chosen after the first load, because a load can itself move the selection to an active page.
    m_master->Tree().setCurrentItem(categories);

    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    // Both signs of an active page have to go: the page's own flag and the bold text of its tree
    // item.
    for (const auto& [key, page] : m_pages) {
        EXPECT_FALSE(page->IsActive()) << key.toStdString();
        EXPECT_FALSE(CSelDefTree::IsBold(Item(*m_master, TitleOf(key)))) << key.toStdString();
    }
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), QString());
    EXPECT_FALSE(m_master->GroupItem(ESelGroup::UserDefinedProperties)->isExpanded());
    EXPECT_FALSE(m_master->GroupItem(ESelGroup::PlugInSelectors)->isExpanded());
    EXPECT_EQ(m_master->Tree().currentItem(), categories);
    EXPECT_EQ(m_master->Container().CurrentPage(), m_pages[Categories]);
}

TEST_F(SelDefMasterLoadStoreTest, TheLaterOfTwoActiveInteractivePagesIsShown) {
    Make();
    CTQSelector in;
    // The fourth argument marks the feature as interactive. Both are active and interactive, so
    // only their order can decide which page is shown.
    in.SetFeature(Categories, Feature(true, {}, false, true));
    in.SetFeature(FileSize, Feature(true, {}, false, true));
    ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    EXPECT_EQ(m_master->Tree().currentItem(), Item(*m_master, TitleOf(FileSize)));
    EXPECT_EQ(m_master->Container().CurrentPage(), m_pages[FileSize]);
    EXPECT_TRUE(m_master->Caption().Check().isChecked());
    EXPECT_EQ(m_master->Caption().CaptionText(), TitleOf(FileSize));
}

TEST_F(SelDefMasterLoadStoreTest, ResultSetOptionsAloneIsBoldButNeverChosen) {
    Make();
    QTreeWidgetItem* categories = Item(*m_master, TitleOf(Categories));
    // With no start page given, Make shows the first page. This has to hold beforehand, or the
    // last check would not prove that the selection stayed.
    ASSERT_EQ(m_master->Tree().currentItem(), categories);
    CTQSelector in;
    in.SetFeature(Limits, Feature(true, {}, false, true));
    ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    EXPECT_TRUE(CSelDefTree::IsBold(Item(*m_master, TitleOf(Limits))));
    EXPECT_EQ(m_master->Tree().currentItem(), categories);
}

TEST_F(SelDefMasterLoadStoreTest, StoringWithAGroupSelectedEmptiesTheStartPage) {
    m_options[FileSize].height = 200;
    Make();
    // The order matters: File Size first fills the start page, so the group case shows that a
    // store empties it and not merely that it was empty.
    const std::vector<std::pair<QTreeWidgetItem*, QString>> cases{
        {Item(*m_master, TitleOf(FileSize)), FileSize},
        {m_master->GroupItem(ESelGroup::BasicSelectors), QString()},
    };
    for (const auto& [item, key] : cases) {
        m_master->Tree().setCurrentItem(item);
        CTQSelector out;
        m_master->StoreSelector(out);
        EXPECT_EQ(m_master->StartPage(), key);
    }
}

TEST_F(SelDefMasterLoadStoreTest, AFailingResetStopsTheLoadLogsItAndResetsTheRest) {
    Make();
    CTQSelector first;
    first.SetFeature(FileSize, Feature(true, {1, 9, u"old"_qs}));
    ASSERT_EQ(m_master->LoadSelector(first), TQErr::Ok);
    ASSERT_TRUE(m_pages[FileSize]->IsActive());
    // Loads reset pages too, so the count is taken after the first load and compared by
    // difference.
    const int fileSizeResets = m_pages[FileSize]->resets;

    // Limits lies between Categories and File Size in store order, so its failure comes before
    // File Size has had its turn. File Size must be reset all the same, and the load must still
    // give the code of the page that failed.
    m_pages[Limits]->Options().resetCode = 10234;
    EXPECT_EQ(m_master->LoadSelector(CTQSelector()), 10234u);
    // Nothing of the previous selector survives behind the failing page.
    EXPECT_EQ(m_pages[FileSize]->resets, fileSizeResets + 1);
    EXPECT_FALSE(m_pages[FileSize]->IsActive());
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), QString());
    EXPECT_TRUE(LogText().contains(u"SelDefMaster"_qs));
}

TEST_F(SelDefMasterLoadStoreTest, AFeatureThatCannotBeReadLeavesItsPageShowingTheDefaults) {
    Make();
    CTQSelector first;
    first.SetFeature(FileSize, Feature(true, {1, 9, u"old"_qs}));
    ASSERT_EQ(m_master->LoadSelector(first), TQErr::Ok);
    ASSERT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), u"old"_qs);
    // Shows that the controls are free after a good load, so the held-back state checked at the
    // end must come from the failed one.
    ASSERT_FALSE(m_pages[FileSize]->Edit(CTestSelPage::TextId).testAttribute(Qt::WA_ForceDisabled));

    // Version 16, then a tag whose length runs far past the bytes there are.
    const QByteArray damaged = QByteArray::fromHex("1000" "ffffffff" "ffffff7f" "5300");
    // The length ff ff ff 7f is little-endian for 2147483647, while only two bytes follow it. The
    // load has to end with a code and not try to read that much.
    EXPECT_NE(m_master->LoadSelector(SelectorWith(FileSize, damaged)), TQErr::Ok);
    // The reset before the load held its controls back; the stopped load still shows
    // them, not what the previous selector left.
    EXPECT_FALSE(m_pages[FileSize]->IsActive());
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), QString());
    // The default upper value is 100; the previous selector had put 9 there.
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::UpperId).text(), u"100"_qs);
    EXPECT_TRUE(m_pages[FileSize]->Edit(CTestSelPage::TextId).testAttribute(Qt::WA_ForceDisabled));
}

TEST_F(SelDefMasterLoadStoreTest, AFailingStoreClearsTheSelectorAndGivesTheCode) {
    Make();
    CTQSelector in;
    // The page has to be active, because a switched-off page is not stored and its failure would
    // not come up.
    in.SetFeature(FileSize, Feature(true, {}));
    ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    m_pages[FileSize]->Options().storeThrows = 12345;
    CTQSelector out;
    // The target already holds a feature, so the check for emptiness covers what the caller passed
    // in as well as what the store had written before it failed.
    out.SetFeature(Categories, Feature(true, {}));
    EXPECT_EQ(m_master->StoreSelector(out), 12345u);
    EXPECT_TRUE(out.Properties().Features.empty());
    EXPECT_TRUE(LogText().contains(u"SelDefMaster"_qs));
}

TEST_F(SelDefMasterLoadStoreTest, TheCommonPartIsWrittenAsItsStoredLayout) {
    Make();
    CTestSelPage& page = *m_pages[FileSize];
    // The fields are set directly on the page with no load before, so the bytes depend on the
    // writing side alone. All three flags are on and the spare word is not zero, which makes a
    // missing field visible.
    page.Common().Active = true;
    page.Common().NeedsOriginals = true;
    page.Common().InterActive = true;
    page.Common().Option = 7;
    CTQSelector out;
    ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
    // Written by hand: version 16, the tag "SCD" (wide marker, length, UTF-16), Active,
    // NeedsOriginals, InterActive as one byte each, the spare word 7, 128 zero bytes.
    const QByteArray golden = QByteArray::fromHex("1000"
                                                  "ffffffff" "03000000" "530043004400"
                                                  "01" "01" "01"
                                                  "07000000") +
                              QByteArray(128, '\0');
    // The golden part is 2 + 4 + 4 + 6 + 3 + 4 + 128 = 151 bytes. The page's own record follows it
    // and is cut off here; hex text keeps a failure readable.
    EXPECT_EQ(FeatureBytes(out, FileSize).left(golden.size()).toHex(), golden.toHex());
}

TEST_F(SelDefMasterLoadStoreTest, DamagedFeaturesEndTheLoadWithACode) {
    Make();
    const QByteArray valid = Bytes(Feature(true, {1, 2, u"abc"_qs}, true, true));
    // The tag's length word, and the text's length after the record's own header.
    const qsizetype tagLength = 2 + 4;
    // The text "abc" ends the feature with three UTF-16 units, 6 bytes, and its length word is the
    // 4 bytes before them, so it starts 10 bytes from the end.
    const qsizetype textLength = valid.size() - 6 - 4;
    // One master takes all the damaged features in turn, so each load also has to cope with the
    // state the one before left.
    for (const QByteArray& damaged : ByteMutations(valid, {tagLength, textLength}, 114, 120)) {
        const CTQSelector selector = SelectorWith(FileSize, damaged);
        const uint32_t code = m_master->LoadSelector(selector);
        // Which code comes back depends on the damage, so only its lower bound is checked.
        EXPECT_GE(code, 10000u);
    }
}

TEST_F(SelDefMasterLoadStoreTest, AStoredTemplateLoadsThroughTheEngineAndAMissingOneEmptiesThePages) {
    Make();
    CTQSelector stored;
    stored.Properties().Name = u"Large files"_qs;
    stored.SetFeature(FileSize, Feature(true, {3, 4, u"big"_qs}));
    ASSERT_EQ(m_engine.AddSelectionTemplate(stored), TQErr::Ok);

    // The engine's add has given the selector its id, which is all that LoadTemplate needs to
    // fetch the features again.
    ASSERT_EQ(m_master->LoadTemplate(stored.Oid()), TQErr::Ok);
    EXPECT_TRUE(m_pages[FileSize]->IsActive());
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), u"big"_qs);
    EXPECT_EQ(m_master->Tree().currentItem(), Item(*m_master, TitleOf(FileSize)));

    // A template that is gone gives the engine's code, and the pages show an empty selector
    // rather than what the previous template left in them.
    const uint32_t code = m_master->LoadTemplate(stored.Oid() + 1000);
    EXPECT_NE(code, TQErr::Ok);
    EXPECT_FALSE(m_pages[FileSize]->IsActive());
    EXPECT_EQ(m_pages[FileSize]->Edit(CTestSelPage::TextId).text(), QString());
    EXPECT_TRUE(LogText().contains(u"SelDefMaster"_qs));
}
