/*
 * The tests show sets of files in the thumbnail window and check what it keeps, resets or refuses:
 * display mode, selection, focus, scroll position, filters and the marks on result entries. They
 * act on the window and read the outcome back through its thumbnail control, and a few compare
 * grabbed pixels where state alone would not prove that something is drawn. Where a test needs
 * another content kind or its own display flags, it sets them before it shows the files. Cases
 * that share one window run in a loop, so a round has to undo or replace what the round before it
 * left.
 */
#include "ThumbWindowContentFixture.h"

#include "SelectorFeatures.h"
#include "TQProfile.h"
#include "TQResultSet.h"
#include "shell/TQWorkspace.h"
#include "thumbs/TIIcon.h"

#include <QImage>

namespace {

// The tests compare this list element by element, so the order in which the control reports the
// files counts as well.
std::vector<uint32_t> Selected(CThumbControlEx& control) {
    std::vector<uint32_t> files;
    control.GetSelectedFiles(files);
    return files;
}

// The window's picture of its first visible row of cells.
QImage FirstVisibleRow(CThumbControlEx& control) {
    // The top row counts rows, not cells: with 5 columns and top row 2 the first visible cell is
    // number 10.
    const int first = control.GetTopRow() * control.GetColumnCount();
    const CRect cell = control.GetItemRect(first);
    QWidget* viewport = control.viewport();
    return viewport->grab(QRect(0, cell.top, viewport->width(), RectHeight(cell))).toImage();
}

} // namespace

TEST_F(ThumbWindowContentTest, ModesOutsideTheThreeShowModeZeroAndKeepTheSelection) {
    ShowTwenty();
    m_window.SelectFiles({m_twenty[3], m_twenty[7]});
    // Of these only 2 is taken as it is; 3 and -1 fall back to 0. The closing 0 follows mode 2, so
    // it is a real change of mode. The selection is made once, before the loop, and must outlast
    // all four calls.
    for (const int32_t mode : {3, -1, 2, 0}) {
        m_window.SetDisplayMode(mode, 1.0);
        EXPECT_EQ(m_window.GetDisplayMode(), mode == 2 ? 2 : 0) << mode;
        EXPECT_NE(m_window.GetThumbControl(), nullptr) << mode;
        EXPECT_EQ(Selected(Control()), (std::vector<uint32_t>{m_twenty[3], m_twenty[7]})) << mode;
    }
}

TEST_F(ThumbWindowContentTest, ACellGrowsByOneTextLineFromModeTwoToZeroToOne) {
    // Other tests here store display flags under TVLOD2. An invalid QVariant is written over the
    // three keys so that the heights measured below do not depend on such a value.
    for (const char16_t* key : {u"TVLOD1", u"TVLOD2", u"TVLOD3"})
        CTQProfile::WriteValue(u"Settings"_qs, QString::fromUtf16(key), QVariant());
    ShowTwenty();
    int heights[3] = {};
    for (const int32_t mode : {2, 0, 1}) {
        m_window.SetDisplayMode(mode, 1.0);
        heights[mode] = Control().GetItemSize().cy;
    }
    // With heights of 100, 115 and 130 for the modes 2, 0 and 1 the line is 15, and the second
    // step must be 15 too. The check against zero keeps three equal heights from passing.
    const int line = heights[0] - heights[2];
    EXPECT_GT(line, 0);
    EXPECT_EQ(heights[1] - heights[0], line);
}

TEST_F(ThumbWindowContentTest, TheSameFolderAgainKeepsSelectionFocusAndTopRow) {
    // A low window leaves rows out of sight, so that there is something to scroll; the ASSERT on
    // the top row below makes sure of it.
    m_window.resize(kWidth, 200);
    ShowTwenty();
    m_window.SelectFiles({m_twenty[12], m_twenty[14]});
    Control().ClearFocusMarks();
    Control().SetFocusItem(14, true);
    Control().SetTopRow(2);
    // The row is read back instead of taken to be 2, so the test compares with the place where the
    // control really stopped.
    const int topRow = Control().GetTopRow();
    ASSERT_GT(topRow, 0);
    const QImage before = FirstVisibleRow(Control());

    ShowTwenty();
    EXPECT_EQ(Selected(Control()), (std::vector<uint32_t>{m_twenty[12], m_twenty[14]}));
    EXPECT_EQ(Control().GetFocusIndex(), 14);
    EXPECT_EQ(Control().GetTopRow(), topRow);
    EXPECT_EQ(FirstVisibleRow(Control()), before);

    // Another folder starts afresh, at the top and with its first file selected.
    m_window.ShowFiles(m_here, m_folder, 1.0);
    EXPECT_EQ(Control().GetTopRow(), 0);
    EXPECT_EQ(Selected(Control()), (std::vector<uint32_t>{m_here[0]}));
}

TEST_F(ThumbWindowContentTest, AFocusedFileThatIsGoneLeavesTheFocusWhereItsBlockBegan) {
    struct SCase {
        std::vector<int> Selected; // indexes of the twenty
        int Focus;
        std::vector<int> Left;
        int Expected;
    };
    // The focus goes to the index where the selected block began, limited to the last file left.
    // Without 4, 5 and 6 that is index 4, which now holds picture 7. A block from 17 on leaves 17
    // files with 16 as the last index, so the focus is 16. A block at the start gives 0, and so
    // does a start at 4 when a single file is left.
    const SCase cases[] = {
        {{4, 5, 6}, 5, {0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 4},
        {{17, 18, 19}, 18, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 16},
        {{0, 1, 2}, 1, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0},
        {{4, 5, 6}, 5, {9}, 0},
    };
    for (const SCase& c : cases) {
        // Showing all twenty again undoes the shortened list of the round before.
        ShowTwenty();
        std::vector<uint32_t> selection;
        for (const int i : c.Selected)
            selection.push_back(m_twenty[size_t(i)]);
        m_window.SelectFiles(selection);
        Control().ClearFocusMarks();
        Control().SetFocusItem(c.Focus, true);
        std::vector<uint32_t> left;
        for (const int i : c.Left)
            left.push_back(m_twenty[size_t(i)]);
        m_window.ShowFiles(left, m_twentyFolder, 1.0);
        EXPECT_EQ(Control().GetFocusIndex(), c.Expected) << c.Focus << " " << c.Left.size();
        // The index alone could be right over a wrong list, so the file under the focus is
        // compared too.
        EXPECT_EQ(Control().GetFocusedFile(), left[size_t(c.Expected)]) << c.Focus;
    }
}

TEST_F(ThumbWindowContentTest, TheBookmarksShownTwiceDoNotKeepTheSelection) {
    m_window.SetContentKind(ContentBookmarks);
    m_window.ShowFiles(Bookmarked(), 0, 1.0);
    m_window.SelectFiles({m_here[5], m_away[2]});
    m_window.ShowFiles(Bookmarked(), 0, 1.0);
    // The window was given 0 as the content, yet it reports the first bookmark's file. The
    // selection falls back to that same file, unlike that of a folder shown twice.
    EXPECT_EQ(m_window.GetContentId(), m_here[3]);
    EXPECT_EQ(Selected(Control()), (std::vector<uint32_t>{m_here[3]}));
}

TEST_F(ThumbWindowContentTest, AFolderOnAFatCardIsRescannedAtItsFirstCheck) {
    struct SCase {
        const char16_t* FileSystem;
        bool Unplugged;
        int32_t Kind;
        bool Forced;
    };
    // The forced check needs three things at once: a file system of vfat or MSDOS, a folder as the
    // content, and the card in place. The last four rows each miss one of them, and exfat does not
    // count as FAT here.
    const SCase cases[] = {
        {u"vfat", false, ContentFolder, true},
        {u"MSDOS", false, ContentFolder, true},
        {u"ext4", false, ContentFolder, false},
        {u"exfat", false, ContentFolder, false},
        {u"vfat", false, ContentCategory, false},
        {u"vfat", true, ContentFolder, false},
    };
    for (const SCase& c : cases) {
        // The card is installed anew in each round, since the rows differ in its file system.
        InstallCard(QString::fromUtf16(c.FileSystem));
        if (c.Unplugged) {
            Unplug();
            Advance(std::chrono::minutes(2));
        }
        m_window.SetContentKind(c.Kind);
        m_window.ShowFiles(m_away, m_awayFolder, 1.0);
        EXPECT_EQ(m_window.IsFolderCheckForced(), c.Forced) << QString::fromUtf16(c.FileSystem).toStdString() << " " << c.Kind;
        EXPECT_EQ(m_window.GetLastFolderCheck(), 0);
        // Without this the next round would show the same folder again, and a repeated folder
        // keeps state from the time before.
        m_window.Clear();
    }
}

TEST_F(ThumbWindowContentTest, SettingsOfACategoryWindowSwitchOffEveryFilterNotNamedInItsSlot) {
    m_window.SetContentKind(ContentCategory);
    // Large is switched on first so that its absence afterwards shows that the settings switched
    // it off.
    m_window.GetFilters()->EnableFilter(u"Large"_qs, true);
    CTQWorkspace workspace;
    // A category window reads the members of slot 1. Slot 0 names the other filter, so a mix-up of
    // the two slots would show in the enabled list.
    workspace.m_nDisplayMode1 = 2;
    workspace.m_Filters1 = QStringList{u"Tagged"_qs};
    workspace.m_Filters0 = QStringList{u"Large"_qs};
    workspace.m_bContentFlags[1] = false;
    m_window.ApplySettings(workspace);
    std::vector<QString> enabled;
    m_window.GetFilters()->GetEnabledFilters(enabled);
    EXPECT_EQ(enabled, std::vector<QString>{u"Tagged"_qs});
    EXPECT_EQ(m_window.GetDisplayMode(), 2);
    EXPECT_FALSE(m_window.GetKeepFlag());
}

// The layout record comes from the database file: whatever it holds, the window shows one
// of its three modes and switches on only filters the store has.
TEST_F(ThumbWindowContentTest, WildSettingsGiveModeZeroAndOnlyKnownFilters) {
    struct SCase {
        int32_t Mode;
        QStringList Filters;
        int32_t Shown;
        std::vector<QString> Enabled;
    };
    // A filter named twice is enabled once. Null, odd and very long names match nothing, and
    // neither do "large" and "Tagged ", because case and trailing blanks count. The rounds share
    // one window, so the second row also checks that Large from the first is switched off again.
    const SCase cases[] = {
        {INT32_MIN, {u"Large"_qs, u"Large"_qs}, 0, {u"Large"_qs}},
        {INT32_MAX, {QString(), u"\0\xff"_qs, QString(4096, u'x')}, 0, {}},
        {3, {u"large"_qs, u"Tagged "_qs}, 0, {}},
        {1, {u"Tagged"_qs}, 1, {u"Tagged"_qs}},
    };
    for (const SCase& c : cases) {
        CTQWorkspace workspace;
        workspace.m_nDisplayMode0 = c.Mode;
        workspace.m_Filters0 = c.Filters;
        workspace.m_strSortPreset0 = QString(1000, u'?');
        m_window.ApplySettings(workspace);
        EXPECT_EQ(m_window.GetDisplayMode(), c.Shown) << c.Mode;
        std::vector<QString> enabled;
        m_window.GetFilters()->GetEnabledFilters(enabled);
        EXPECT_EQ(enabled, c.Enabled) << c.Mode;
    }
}

TEST_F(ThumbWindowContentTest, WithAFocusedFileOnlyThatFileIsAskedWhetherItIsOnLine) {
    ShowCategory();
    m_window.SelectFiles({m_here[0], m_here[1], m_away[0]});
    Control().ClearFocusMarks();
    Control().SetFocusItem(0, true);
    Unplug();
    // The counter starts after the selecting and the unplugging, so that only the question of the
    // next call is counted.
    m_window.fileQuestions = 0;
    EXPECT_TRUE(m_window.IsSelectionOnline(true));
    EXPECT_EQ(m_window.fileQuestions, 1);
    // The selection holds m_away[0], which went off line with the card, so asking about all three
    // files fails.
    EXPECT_FALSE(m_window.IsSelectionOnline(false)) << "all must be on line without the focus";
    // An empty selection must give false; a plain "all files are on line" would be true for no
    // files.
    m_window.ShowFiles({}, m_category, 1.0);
    EXPECT_FALSE(m_window.HasSelection());
    EXPECT_FALSE(m_window.IsSelectionOnline(true));
    EXPECT_FALSE(m_window.IsSelectionWritable(true));
}

TEST_F(ThumbWindowContentTest, AResultEntryShowsItsSimilarityAndBadgesTheAlsoOriginals) {
    CTQProfile::WriteInt(u"Settings"_qs, u"TVLOD2"_qs, int(TIF_THUMB | TIF_NAME | TIF_SIMILARITY));
    m_window.SetContentKind(ContentResultSet);
    CTQCatFile reference;
    ASSERT_EQ(m_engine.GetFile(m_twenty[0], reference), TQErr::Ok);
    // An entry holds the file, its original and the score. The list after the entries names the
    // files that are originals as well; it holds only m_twenty[4], so cell 1 alone gets the badge.
    m_window.ShowResultSet(reference,
                           {{m_twenty[2], m_twenty[0], 93.0}, {m_twenty[4], m_twenty[0], 81.0},
                            {m_twenty[6], m_twenty[0], 42.0}},
                           {m_twenty[4]}, 1.0);
    ASSERT_EQ(m_window.GetItemCount(), 3);
    EXPECT_EQ(m_window.GetContentId(), 0u);
    for (int i = 0; i < 3; ++i) {
        const CTIIcon* icon = Control().GetIcon(i);
        EXPECT_NE(icon->GetFlags() & TIF_SIMILARITY, 0u) << i;
        EXPECT_EQ(icon->IsAlsoOriginal(), i == 1) << i;
    }
    // The badge and the similarity line are drawn: the badged cell differs from a plain
    // rendering of the same cell.
    const CRect cell = Control().GetItemRect(1);
    const QImage badged =
        Control().viewport()->grab(cell.ToQRect()).toImage();
    m_window.ShowResultSet(reference, {{m_twenty[2], m_twenty[0], 93.0}, {m_twenty[4], m_twenty[0], 81.0}},
                           {}, 1.0);
    // The cell must lie where it did, or the two pictures could differ by position alone. Its file
    // and score are the same in both calls; only the list of originals has changed.
    ASSERT_EQ(Control().GetItemRect(1), cell);
    const QImage plain = Control().viewport()->grab(cell.ToQRect()).toImage();
    EXPECT_NE(badged, plain);
}

TEST_F(ThumbWindowContentTest, ATwentyFileFolderShowsTwentyThumbnails) {
    m_window.resize(kWidth, 1200);
    ShowTwenty();
    ASSERT_EQ(m_window.GetItemCount(), kTwenty);
    const QImage shot = Control().viewport()->grab().toImage();
    // The bottom right corner serves as the background colour, which needs a window high enough to
    // leave it free of cells.
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
    for (int i = 0; i < kTwenty; ++i) {
        const CRect cell = Control().GetItemRect(i);
        ASSERT_TRUE(Control().IsItemVisible(i)) << i;
        // The point lies in the middle across and a third of the way down: a cell from 100 with a
        // height of 120 is probed at 140.
        const QPoint centre((cell.left + cell.right) / 2, cell.top + RectHeight(cell) / 3);
        EXPECT_NE(shot.pixel(centre), background) << "no picture in cell " << i;
    }
}

TEST_F(ThumbWindowContentTest, ASimilaritySelectionsResultIsShownWithItsScores) {
    CTQProfile::WriteInt(u"Settings"_qs, u"TVLOD2"_qs, int(TIF_THUMB | TIF_NAME | TIF_SIMILARITY));
    const std::vector<STQFileDescriptor> originals{{m_twenty[0], m_twentyFolder, CTQURI()},
                                                   {m_twenty[2], m_twentyFolder, CTQURI()}};
    CTQResultSet result;
    bool aborted = false;
    ASSERT_EQ(m_engine.RunSelection(originals, QuickMatchSelector(50), result, aborted), TQErr::Ok);
    ASSERT_FALSE(aborted);
    CTQResultSet::ConstEntry first;
    // The const view selects the overload that fills a ConstEntry.
    ASSERT_TRUE(std::as_const(result).GetEntry(1, first));
    // With no matches the loops below would check nothing and the test would pass.
    ASSERT_FALSE(first->Matches.empty());
    std::vector<SThumbFileEntry> entries;
    for (const STQRSEntry& match : first->Matches)
        entries.push_back({match.Oid, first->Original.Oid, match.Score});
    const std::vector<uint32_t> originalOids{m_twenty[0], m_twenty[2]};
    m_window.SetContentKind(ContentResultSet);
    m_window.ShowResultSet(first->File, entries, originalOids, 1.0);
    ASSERT_EQ(m_window.GetItemCount(), int(entries.size()));
    for (int i = 0; i < m_window.GetItemCount(); ++i) {
        const CTIIcon* icon = Control().GetIcon(i);
        EXPECT_EQ(icon->GetFile(), entries[size_t(i)].Oid);
        // An original can itself turn up as a match of the other one, and exactly those entries
        // must carry the badge.
        EXPECT_EQ(icon->IsAlsoOriginal(), icon->GetFile() == m_twenty[0] || icon->GetFile() == m_twenty[2]);
    }
}
