// The document's hints reaching a thumbnail window: the periodic check of the shown folder,
// the engine's removals and moves, and the batches that bracket them.
#include "ThumbWindowHintsFixture.h"

#include "shell/TavoraApp.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// With an interval of 30 s, 20 s after the first check nothing happens, and 11 s more make 31 and
// bring the second. Another 29 s are too few, 2 more suffice. After the report, 24 s are too few
// and 26 are enough, which is sooner than the interval would allow. The online question stands for
// a check, as each one starts by asking it.
TEST_F(ThumbWindowHintsTest, TheShownFolderIsCheckedAtMostOnceAnIntervalAndSoonerAfterAReportedChange) {
    UseCard(u"ext4"_qs);
    CTQProfile::WriteInt(u"Settings"_qs, u"AFCTimerNormal"_qs, 30);
    ShowHereIn(ContentFolder);
    struct SStep {
        std::chrono::milliseconds Advance;
        bool ChangeReported;
        int Checks;
    };
    const SStep steps[] = {
        {0ms, false, 1},   // a newly shown folder is due at once
        {20s, false, 1},   {11s, false, 2}, {29s, false, 2}, {2s, false, 3},
        {0ms, true, 3},    // the report makes the next check due 25 s on
        {24s, false, 3},   {2s, false, 4},
    };
    int step = 0;
    for (const SStep& s : steps) {
        Advance(s.Advance);
        // The report is sent in place of the idle hint, so the unchanged count of 3 also shows
        // that a report by itself checks nothing.
        if (s.ChangeReported)
            FolderChanged(m_folder);
        else
            Idle();
        EXPECT_EQ(m_hinted.onlineQuestions, s.Checks) << "step " << step;
        ++step;
    }
}

// The obstacles are tried one at a time: the kind of window, the setting, the lock. A folder just
// shown is due at once, so the last idle hint finds the check still waiting; the blocked ones have
// not used it up.
TEST_F(ThumbWindowHintsTest, OnlyAFolderWindowChecksAndNotWhileAnIdleLockIsHeldOrTheCheckIsOff) {
    UseCard(u"ext4"_qs);
    ShowHereIn(ContentCategory);
    Idle();
    EXPECT_EQ(m_hinted.onlineQuestions, 0);
    ShowHereIn(ContentFolder);
    Settings().FolderAutoRefresh = 0;
    Idle();
    EXPECT_EQ(m_hinted.onlineQuestions, 0);
    Settings().FolderAutoRefresh = 1;
    // The lock belongs to the application, not to this window, so it has to be released again
    // within the test.
    TavoraApp()->LockIdle(true);
    Idle();
    EXPECT_EQ(m_hinted.onlineQuestions, 0);
    TavoraApp()->LockIdle(false);
    Idle();
    EXPECT_EQ(m_hinted.onlineQuestions, 1);
}

// The rescan mode without auto-add asks the main window on every update, so the requests
// count the updates.
TEST_F(ThumbWindowHintsTest, AFatFolderIsRescannedOnceWhenShownThenOnlyAfterAReportedChange) {
    CTQProfile::WriteInt(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs, 0);
    Settings().FolderAutoRefresh = 4;
    ShowHereIn(ContentFolder);
    Idle();
    EXPECT_EQ(m_mainWindow.rescans, 1);
    // 11 s are past the interval of 10, so the check is due again, yet without a reported change
    // it asks for no second rescan.
    Advance(11s);
    Idle();
    EXPECT_EQ(m_mainWindow.rescans, 1);
    FolderChanged(m_folder);
    // Six seconds are fewer than the interval, but enough after a report.
    Advance(6s);
    Idle();
    EXPECT_EQ(m_mainWindow.rescans, 2);
    // A report about a folder that is not shown here must not lead to a rescan, even with the
    // interval passed.
    FolderChanged(m_awayFolder);
    Advance(11s);
    Idle();
    EXPECT_EQ(m_mainWindow.rescans, 2);
}

// A setting of 1 updates a folder on ext4 but not on nfs, and 2 takes in nfs. The rescan mode 4
// updates ext4 and leaves cifs alone.
TEST_F(ThumbWindowHintsTest, ARemoteFolderIsUpdatedOnlyWhenTheSettingAllowsRemoteFolders) {
    struct SCase {
        const char16_t* FileSystem;
        int32_t Refresh;
        bool Updated;
    };
    const SCase cases[] = {
        {u"ext4", 1, true}, {u"nfs", 1, false}, {u"nfs", 2, true}, {u"cifs", 4, false}, {u"ext4", 4, true},
    };
    for (const SCase& c : cases) {
        UseCard(QString::fromUtf16(c.FileSystem));
        Settings().FolderAutoRefresh = c.Refresh;
        // A changed folder gives the update something to do, so that the file system and the
        // setting are what decides.
        MarkStale(m_folder);
        ShowHereIn(ContentFolder);
        m_hinted.diskQuestions = 0;
        m_mainWindow.rescans = 0;
        Idle();
        // Depending on the mode, an update shows itself as questions to the disk or as a request
        // to the main window; either one counts.
        const bool updated = m_hinted.diskQuestions > 0 || m_mainWindow.rescans > 0;
        EXPECT_EQ(updated, c.Updated) << QString::fromUtf16(c.FileSystem).toStdString() << " " << c.Refresh;
        m_hinted.Clear();
    }
}

TEST_F(ThumbWindowHintsTest, ARemovedFileLeavesTheFilesAndTheGridOfEveryKindOfWindow) {
    for (const int32_t kind : {ContentFolder, ContentCategory, ContentBookmarks, ContentResultSet}) {
        ShowHereIn(kind);
        Engine(int32_t(CTQWinEngine::CBFileRemoved), m_here[4]);
        const std::vector<uint32_t> expected = Without(m_here, {m_here[4]});
        // The window's list and the grid are separate, and a removal has to reach both.
        EXPECT_EQ(OidsOf(m_hinted.Files()), expected) << kind;
        EXPECT_EQ(ShownBy(m_hinted), expected) << kind;
        m_hinted.Clear();
    }
}

// In a folder window the moved file leaves wherever it went. A category keeps its members across a
// move without a new id. If the new id is already shown, that item goes and the moved one stays;
// if it is not shown, the moved item goes.
TEST_F(ThumbWindowHintsTest, AMovedFileChangesTheGridByTheKindOfWindowAndWhereItWent) {
    const uint32_t moved = m_here[2];
    const uint32_t shown = m_here[5];
    const uint32_t absent = m_away[1];
    struct SCase {
        int32_t Kind;
        uint32_t File;
        uint32_t NewOid;
        std::vector<uint32_t> Items;
    };
    const SCase cases[] = {
        {ContentFolder, moved, 0, Without(m_here, {moved})},
        // The control hears of the move and drops both files it names.
        {ContentFolder, moved, shown, Without(m_here, {moved, shown})},
        {ContentFolder, moved, absent, Without(m_here, {moved})},
        // A file this folder never held changes nothing here.
        {ContentFolder, absent, shown, m_here},
        {ContentCategory, moved, 0, m_here},
        {ContentCategory, moved, shown, Without(m_here, {shown})},
        {ContentCategory, moved, absent, Without(m_here, {moved})},
    };
    for (const SCase& c : cases) {
        ShowHereIn(c.Kind);
        // The address of the new id is passed even when the id is 0, so 0 is a value the window
        // reads and not a missing parameter.
        Engine(int32_t(CTQWinEngine::CBFileMoved), c.File, &c.NewOid);
        EXPECT_EQ(ShownBy(m_hinted), c.Items) << c.Kind << " " << c.File << " to " << c.NewOid;
        m_hinted.Clear();
    }
}

TEST_F(ThumbWindowHintsTest, ABatchDoesNotPaintUntilItEnds) {
    ShowHereIn(ContentFolder);
    CPaintCounter counter;
    Control().viewport()->installEventFilter(&counter);
    // Paints still pending from showing the files are delivered and then discarded by the reset,
    // so the count covers the batch alone.
    QCoreApplication::processEvents();
    counter.paints = 0;
    Hint(CThumbWindow::HintBatchBegins);
    EXPECT_TRUE(m_hinted.IsPanelUpdatePending());
    for (int i = 0; i < 5; ++i)
        Engine(int32_t(CTQWinEngine::CBFileRemoved), m_here[size_t(i)]);
    // Gives queued paints their chance while the batch is open; without this the zero below would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    Hint(CThumbWindow::HintBatchEnds);
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_FALSE(m_hinted.IsPanelUpdatePending());
    EXPECT_EQ(ShownBy(m_hinted), Without(m_here, {m_here[0], m_here[1], m_here[2], m_here[3], m_here[4]}));
}

// The begin hint has no matching end. Showing files again must drop the pending state, and a
// requested update must really paint, since the flag alone could be cleared with the view still
// frozen.
TEST_F(ThumbWindowHintsTest, ALostBatchEndDoesNotKeepTheViewFrozen) {
    ShowHereIn(ContentFolder);
    Hint(CThumbWindow::HintBatchBegins);
    ShowHereIn(ContentFolder);
    EXPECT_FALSE(m_hinted.IsPanelUpdatePending());
    CPaintCounter counter;
    Control().viewport()->installEventFilter(&counter);
    Control().viewport()->update();
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
}

TEST_F(ThumbWindowHintsTest, TenThousandRemovalsInOneBatchLeaveTheFilesAndTheGridAlike) {
    std::vector<uint32_t> many;
    // 12000 ids made up for this test and not catalogued. Those whose index divides by 6 are kept,
    // which makes 2000 kept and 10000 removed.
    for (uint32_t oid = 100000; oid < 112000; ++oid)
        many.push_back(oid);
    m_hinted.SetContentKind(ContentCategory);
    m_hinted.ShowFiles(many, m_category, 1.0);
    Hint(CThumbWindow::HintBatchBegins);
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < many.size(); ++i)
        if (i % 6 != 0)
            Engine(int32_t(CTQWinEngine::CBFileRemoved), many[i]);
        else
            kept.push_back(many[i]);
    Hint(CThumbWindow::HintBatchEnds);
    // Guards the arithmetic of the loop, so that a changed range cannot quietly make the test
    // smaller.
    ASSERT_EQ(many.size() - kept.size(), 10000u);
    EXPECT_EQ(OidsOf(m_hinted.Files()), kept);
    EXPECT_EQ(ShownBy(m_hinted), kept);
}

TEST_F(ThumbWindowHintsTest, ABatchEndWithNothingSelectedSelectsTheFocusedFileAndReportsIt) {
    ShowHereIn(ContentFolder);
    // The states are cleared before the focus is set, which leaves item 3 focused but not
    // selected, the state the end of a batch has to repair.
    Control().ClearItemStates();
    Control().SetFocusItem(3, true);
    m_parent.messages.clear();
    Hint(CThumbWindow::HintBatchBegins);
    Hint(CThumbWindow::HintBatchEnds);
    std::vector<uint32_t> selected;
    Control().GetSelectedFiles(selected);
    EXPECT_EQ(selected, std::vector<uint32_t>{m_here[3]});
    EXPECT_EQ(m_parent.FocusReports(), std::vector<uint32_t>{m_here[3]});
}

// A category filter narrows the view anew when a category changes; inside a batch once, at
// its end.
TEST_F(ThumbWindowHintsTest, ACategoryChangeFiltersACategoryFilteredViewAgainOncePerBatch) {
    m_hinted.SetContentKind(ContentCategory);
    m_hinted.GetFilters()->EnableFilter(u"Tagged"_qs, true);
    m_hinted.ShowFiles(m_twenty, m_category, 1.0);
    // No file is in the category yet, so the filter hides all twenty.
    EXPECT_TRUE(ShownBy(m_hinted).empty());
    CTQGroup group;
    ASSERT_EQ(m_engine.GetGroup(m_category, group), TQErr::Ok);
    group.Images().Set(m_twenty[3]);
    ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    // Showing the files has run the filter already; counting starts after that.
    m_hinted.filterRuns = 0;
    Hint(CThumbWindow::HintBatchBegins);
    // Three changes inside the batch run nothing and its end runs the filter once. The single
    // change after it runs at once and brings the count to 2.
    for (int i = 0; i < 3; ++i)
        Engine(int32_t(CTQWinEngine::CBGroupChanged), m_category);
    EXPECT_EQ(m_hinted.filterRuns, 0);
    Hint(CThumbWindow::HintBatchEnds);
    EXPECT_EQ(m_hinted.filterRuns, 1);
    EXPECT_EQ(ShownBy(m_hinted), std::vector<uint32_t>{m_twenty[3]});
    Engine(int32_t(CTQWinEngine::CBGroupChanged), m_category);
    EXPECT_EQ(m_hinted.filterRuns, 2);
}

// Code 1 is activation and hands over nothing; code 0 is deactivation and hands over one empty
// list, which is what empties the assignment.
TEST_F(ThumbWindowHintsTest, ADeactivatedFrameEmptiesTheCategoryAssignment) {
    ShowHereIn(ContentFolder);
    m_document.handovers.clear();
    CDocHint activation;
    activation.Code = 1;
    Hint(CThumbWindow::HintActivation, &activation);
    EXPECT_TRUE(m_document.handovers.empty());
    activation.Code = 0;
    Hint(CThumbWindow::HintActivation, &activation);
    ASSERT_EQ(m_document.handovers.size(), 1u);
    EXPECT_TRUE(m_document.handovers.front().empty());
}

// A folder the database does not know or that is gone only ends the check: the window stays
// usable and the next check comes after the interval.
TEST_F(ThumbWindowHintsTest, AFolderThatCannotBeAskedEndsOnlyTheCheck) {
    UseCard(u"ext4"_qs);
    // The first id has no record in the database; the second has one, but its card is unplugged
    // below.
    const uint32_t cases[] = {m_folder + 100000, m_awayFolder};
    Unplug();
    for (const uint32_t folder : cases) {
        m_hinted.ShowFiles(m_here, folder, 1.0);
        // Both counts start anew for each folder, since the window is shared by the two rounds.
        m_hinted.onlineQuestions = 0;
        m_hinted.diskQuestions = 0;
        Idle();
        // At 5 s the failed check still counts, so nothing is asked again. The 6 s further down
        // make it 11, past the interval of 10, and bring the second question.
        Advance(5s);
        Idle();
        EXPECT_EQ(m_hinted.onlineQuestions, 1) << folder;
        EXPECT_EQ(m_hinted.diskQuestions, 0) << folder;
        EXPECT_EQ(m_mainWindow.rescans, 0) << folder;
        EXPECT_EQ(ShownBy(m_hinted), m_here) << folder;
        Advance(6s);
        Idle();
        EXPECT_EQ(m_hinted.onlineQuestions, 2) << folder;
        m_hinted.Clear();
    }
}
