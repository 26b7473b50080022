#include "match/RSContainerFixture.h"

#include "KSWindowMessageEvent.h"
#include "TQFilter.h"
#include "TQFilterContainer.h"
#include "shell/ResultEntry.h"
#include "thumbs/ThumbWindowMessage.h"

#include <QLabel>
#include <QMenu>
#include <set>

namespace {

using RSContainerTest = RSContainerFixture;

// Tells painted content from a blank area: a flat image gives 1.
int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Widths from 50 to 1024 are taken as they are; 49, 1025 and -5 all fall back to 100. Only a
// stored 1 means visible, so 2 and -1 count as hidden just like 0.
TEST_F(RSContainerTest, TheOneClickBarsStoredWidthAndVisibilityAreReadWithinTheirLimits) {
    GuiTestApplication();
    struct Case {
        int storedWidth;
        int storedVisible;
        int width;
        bool visible;
    };
    for (const Case& c : {Case{49, 1, 100, true}, Case{1025, 2, 100, false}, Case{50, 0, 50, false},
                          Case{1024, 1, 1024, true}, Case{-5, -1, 100, false}}) {
        SCOPED_TRACE(c.storedWidth);
        CTQProfile::WriteInt(u"RSOCC"_qs, u"Width"_qs, c.storedWidth);
        CTQProfile::WriteInt(u"RSOCC"_qs, u"Visible"_qs, c.storedVisible);
        {
            // The pane lives in a block of its own so that it is destroyed before the profile is
            // read back. By then the corrected values must have replaced the stored ones, for
            // example 100 in place of 49.
            CRSContainer pane;
            EXPECT_EQ(pane.GetOneClickWidth(), c.width);
            EXPECT_EQ(pane.IsOneClickVisible(), c.visible);
        }
        EXPECT_EQ(CTQProfile::GetInt(u"RSOCC"_qs, u"Width"_qs, 0), c.width);
        // The default of 5 would show up if the value had not been written at all.
        EXPECT_EQ(CTQProfile::GetInt(u"RSOCC"_qs, u"Visible"_qs, 5), c.visible ? 1 : 0);
    }
}

TEST_F(RSContainerTest, ThePaneShowsTheTitleTheCountAndTheFirstOriginalsMatchesInTheSortOrder) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    // The title counts the set's entries, three, while the info text counts the matches of the
    // shown entry, five.
    EXPECT_EQ(m_pane->GetCaption().GetTitle(), u"Results for Interactive Selection [1] (3 results)"_qs);
    EXPECT_EQ(m_pane->GetCaption().GetInfoText(), u"5 images"_qs);
    EXPECT_EQ(Shown(), Photos({1, 2, 3, 4, 5}));
    // The record keeps the sorted order for the slide show and the originals list.
    EXPECT_EQ(RecordOrder(*window, 1), Photos({1, 2, 3, 4, 5}));
    EXPECT_EQ(m_pane->GetSortCombo()->currentText(), u"By name"_qs);
    const QImage picture = m_pane->grab().toImage();
    const QRect caption = m_pane->GetCaption().geometry();
    // The caption's height is its font's height plus 16, so a greater value means that the font
    // contributes. The colour count below then shows that text was really drawn.
    ASSERT_GT(caption.height(), 16);
    EXPECT_GT(DistinctColours(picture.copy(caption)), 4);
    EXPECT_TRUE(m_pane->GetToolBar()->isVisible());
    EXPECT_GT(m_pane->GetToolBar()->GetCount(), 20);
    const QLabel* sortLabel = m_pane->findChild<QLabel*>();
    ASSERT_NE(sortLabel, nullptr);
    EXPECT_EQ(sortLabel->text(), u"Sort:"_qs);
    EXPECT_TRUE(sortLabel->isVisible());
    EXPECT_LT(sortLabel->geometry().right(), m_pane->GetSortCombo()->geometry().left());
    EXPECT_GE(Thumbs().geometry().top(), caption.bottom());
}

// Of the four definitions in the fixture, "Empty" has no criteria and "Manual" starts with the
// light-table attribute, so two remain.
TEST_F(RSContainerTest, TheSortComboOffersOnlyDefinitionsWithCriteriaThatAreNoLightTableOrder) {
    ASSERT_NE(OpenWith(ThreeOriginals()), nullptr);
    QStringList names;
    for (int i = 0; i < m_pane->GetSortCombo()->count(); ++i)
        names.push_back(m_pane->GetSortCombo()->itemText(i));
    EXPECT_EQ(names, (QStringList{u"By name"_qs, u"By size"_qs}));
}

TEST_F(RSContainerTest, AnEmptyPresetSortsByTheDefaultDefinitionAndMakesItThePreset) {
    ASSERT_NE(OpenWith(ThreeOriginals(), QString()), nullptr);
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    for (uint32_t oid : Shown()) {
        CTQCatFile file;
        ASSERT_EQ(Engine().GetFile(oid, file), TQErr::Ok);
        sizes.push_back({file.Properties().FileSize, oid});
    }
    ASSERT_EQ(sizes.size(), 5u);
    // The strict comparison lets files of equal size stand in either order.
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end(), [](auto& a, auto& b) { return a.first > b.first; }));
    // Guards the test data: if the generated files shrank as their numbers rise, sorting by size
    // would look the same as sorting by name and the test would prove nothing.
    EXPECT_NE(Shown(), Photos({1, 2, 3, 4, 5}));
    EXPECT_EQ(Thumbs().GetSortPreset(), u"By size"_qs);
}

// Entry 3 has no matches and entry 9 does not exist; both read "0 images". The filtered case comes
// last because the filter stays on once it is applied.
TEST_F(RSContainerTest, TheImageCountNamesOneImageNoneAndTheFilteredState) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    struct Case {
        uint32_t entry;
        bool filter;
        QString text;
    };
    for (const Case& c : {Case{2, false, u"1 image"_qs}, Case{3, false, u"0 images"_qs},
                          Case{9, false, u"0 images"_qs}, Case{1, false, u"5 images"_qs},
                          Case{2, true, u"1 image (filtered)"_qs}}) {
        SCOPED_TRACE(c.entry);
        window->SelectOriginal(c.entry, false);
        if (c.filter) {
            // Entry 2 holds photo 7 alone, and this mask lets it through, so the count stays at
            // one and only the "(filtered)" suffix is new.
            Thumbs().GetFilters()->GetInterActiveFilter()->FileNameMask() = u"img007"_qs;
            ASSERT_TRUE(Thumbs().OnCmdMsg(CThumbWindow::InteractiveFilterCommand, CN_COMMAND, nullptr));
        }
        EXPECT_EQ(m_pane->GetCaption().GetInfoText(), c.text);
        EXPECT_EQ(m_pane->GetCaption().IsFiltered(), c.filter);
    }
}

TEST_F(RSContainerTest, AFilterChangePreviewsTheFocusedMatchNeverTheFilterFlag) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    Thumbs().FocusFile(Photo(3), true);
    // Drops the preview caused by focusing photo 3, leaving those of the filter change.
    StandInDatabaseView::Calls().clear();
    // The mask matches img000 to img009, so all five matches stay and the focused one is still
    // there to preview.
    Thumbs().GetFilters()->GetInterActiveFilter()->FileNameMask() = u"img00*"_qs;
    ASSERT_TRUE(Thumbs().OnCmdMsg(CThumbWindow::InteractiveFilterCommand, CN_COMMAND, nullptr));
    ASSERT_TRUE(Thumbs().IsFilterActive());
    const QStringList previews = StandInDatabaseView::Calls().filter(u"SetPreviewFile"_qs);
    ASSERT_FALSE(previews.isEmpty());
    // A preview of file 1 would mean that the filter's on state had been passed where a file
    // number belongs.
    EXPECT_FALSE(previews.contains(u"SetPreviewFile 1"_qs));
    EXPECT_EQ(previews.back(), u"SetPreviewFile %1"_qs.arg(m_pane->GetFocusedMatch()));
}

// A title is the set's own text, whatever format characters it holds.
TEST_F(RSContainerTest, TheTitleKeepsFormatCharactersOfTheSetsName) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    // Changed in the record after opening: the next show builds the title from it again and
    // appends the count. If the name served as a format string, "%lu" and "%s" would be replaced
    // instead of shown.
    m_document->FindResultEntry(int32_t(window->GetResultNumber()))->Name = u"50%lu off %s"_qs;
    window->SelectOriginal(2, false);
    EXPECT_EQ(m_pane->GetCaption().GetTitle(), u"50%lu off %s (3 results)"_qs);
}

// The set has a single entry with an empty original. The title then says so in place of a count,
// and the entry's matches 12, 10, 13, 11 are still sorted and counted.
TEST_F(RSContainerTest, ASetWithoutOriginalsIsTitledSo) {
    ASSERT_NE(OpenWith(NoOriginals()), nullptr);
    EXPECT_EQ(m_pane->GetCaption().GetTitle(), u"Results for Interactive Selection [1] (No Originals)"_qs);
    EXPECT_EQ(Shown(), Photos({10, 11, 12, 13}));
    EXPECT_EQ(m_pane->GetCaption().GetInfoText(), u"4 images"_qs);
}

TEST_F(RSContainerTest, TogglingTheSortOrderTwiceGivesTheFirstOrderBackAndSavesEachTime) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    const std::vector<uint32_t> first = Shown();
    // Checked means ascending, the state in which the window opens; the first toggle clears the
    // mark and reverses the list.
    EXPECT_EQ(State(CRSContainer::IdToggleSortOrder), std::make_pair(true, 1));
    MarkLayout();
    ASSERT_TRUE(Run(CRSContainer::IdToggleSortOrder));
    EXPECT_TRUE(LayoutSaved());
    EXPECT_EQ(Shown(), Photos({5, 4, 3, 2, 1}));
    EXPECT_EQ(State(CRSContainer::IdToggleSortOrder), std::make_pair(true, 0));
    // Set again because the first save overwrote the mark; without it the second check would pass
    // with no save at all.
    MarkLayout();
    ASSERT_TRUE(Run(CRSContainer::IdToggleSortOrder));
    EXPECT_TRUE(LayoutSaved());
    EXPECT_EQ(Shown(), first);
    // The fixture made "By size" the default, so the sort in use has replaced it in the engine.
    EXPECT_EQ(Engine().DefaulSortDefinition(), u"By name"_qs);
}

// Switching to mode 2 leaves the stored layout alone, while modes 1 and 0 save it. The mark is
// renewed on each pass so that an earlier save cannot count for a later command.
TEST_F(RSContainerTest, TheDisplayModeCommandsSetTheirModeAndOnlyThumbsOnlyLeavesTheLayout) {
    ASSERT_NE(OpenWith(ThreeOriginals()), nullptr);
    struct Case {
        uint32_t command;
        int32_t mode;
        bool saves;
    };
    for (const Case& c : {Case{CRSContainer::IdThumbsOnly, 2, false}, Case{CRSContainer::IdDetailedView, 1, true},
                          Case{CRSContainer::IdCompactView, 0, true}}) {
        SCOPED_TRACE(c.command);
        MarkLayout();
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(Thumbs().GetDisplayMode(), c.mode);
        // Every mode has a size of its own in row 3 of the table, indexed by the mode's number, so
        // a switch of mode also changes the scale.
        EXPECT_EQ(Thumbs().GetScale(), m_document->Workspace().m_ThumbSizes[3][size_t(c.mode)]);
        EXPECT_EQ(LayoutSaved(), c.saves);
        EXPECT_EQ(State(c.command), std::make_pair(true, 1));
    }
}

TEST_F(RSContainerTest, TheSizePopupsChoiceBecomesTheScaleOfTheCurrentMode) {
    ASSERT_NE(OpenWith(ThreeOriginals()), nullptr);
    // Compact view is mode 0, which is why the stored size is read from index 0 below.
    ASSERT_TRUE(Run(CRSContainer::IdCompactView));
    struct Case {
        std::pair<int32_t, double> answer;
        double stored;
    };
    // One number stores both kinds of size: pixels go in negated, a factor stays positive. The
    // answer {120, 1.0} is kept as -120.0, and {0, 1.5}, which has no pixel size, as 1.5.
    for (const Case& c : {Case{{120, 1.0}, -120.0}, Case{{0, 1.5}, 1.5}}) {
        m_lensAnswer = c.answer;
        MarkLayout();
        ASSERT_TRUE(Run(CRSContainer::IdAdjustSize));
        EXPECT_EQ(m_document->Workspace().m_ThumbSizes[3][0], c.stored);
        EXPECT_EQ(Thumbs().GetScale(), c.stored);
        EXPECT_TRUE(LayoutSaved());
        EXPECT_EQ(Shown().size(), 5u);
    }
    // The popup was given the pixel size of the default and then the stored size.
    ASSERT_EQ(m_lensGot.size(), 2u);
    EXPECT_EQ(m_lensGot[0], std::make_pair(160, 1.0));
    // The stored -120.0 is turned back into 120 pixels with factor 1.0 before the popup sees it.
    EXPECT_EQ(m_lensGot[1], std::make_pair(120, 1.0));
}

TEST_F(RSContainerTest, ASorterFailureIsLoggedAndKeepsThePreviousOrder) {
    CQDLLogfile log;
    TempFolder logDir;
    ASSERT_TRUE(log.Open(logDir.Path(u"app.log"), 9));
    CTavoraApp::SetLogFile(&log);
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    // Installed after the window has opened, so a good order already exists. It reverses the
    // matches before it reports failure; had the pane kept that result, the lists below would read
    // 5 to 1.
    m_pane->sorter = [](std::vector<STQRSEntry>& matches) {
        std::reverse(matches.begin(), matches.end());
        return 10202u;
    };
    window->SelectOriginal(1, false);
    // The app is detached from the log before the log is closed and goes out of scope, so that
    // nothing writes through a dangling pointer.
    CTavoraApp::SetLogFile(nullptr);
    log.Close();
    EXPECT_EQ(Shown(), Photos({1, 2, 3, 4, 5}));
    EXPECT_EQ(RecordOrder(*window, 1), Photos({1, 2, 3, 4, 5}));
    QFile file(logDir.Path(u"app.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The log holds UTF-16, two bytes to a character unit, so the byte count is halved.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(text.contains(u"Sorter failed"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"10202"_qs));
}

TEST_F(RSContainerTest, ARemovedRecordStopsTheShowSilently) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    const QString title = m_pane->GetCaption().GetTitle();
    // The window and its pane stay open while their record goes. Showing another original must
    // then leave title and thumbnails as they were and raise no message box, and the pane reports
    // an empty set.
    m_document->GetResultHistory()->Remove(int32_t(window->GetResultNumber()));
    m_boxes.clear();
    m_pane->ShowOriginal(2, false);
    EXPECT_EQ(m_pane->GetCaption().GetTitle(), title);
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_pane->IsResultSetEmpty());
}

TEST_F(RSContainerTest, TheSelectionTotalsAddTheReadableRecordsOfTheSelectedMatches) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    uint64_t expected = 0;
    for (int i : {1, 2}) {
        CTQCatFile file;
        ASSERT_EQ(Engine().GetFile(Photo(i), file), TQErr::Ok);
        expected += file.Properties().FileSize;
    }
    Thumbs().SelectFiles(Photos({1, 2}));
    SThumbWindowMessage record{&Thumbs(), Photo(1)};
    // Selecting files from code is followed by the focus notification, which makes the pane add up
    // the selection again.
    KSWindowMessageEvent::Send(m_pane, CThumbWindow::Message(), CThumbWindow::NotifyFocus,
                               reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(m_pane->GetCaption().GetSelectionCount(), 2u);
    EXPECT_EQ(m_pane->GetCaption().GetSelectionSize(), expected);
    // A file whose record went adds nothing.
    ASSERT_EQ(Engine().RemoveFile(Photo(2)), TQErr::Ok);
    // Sent again so that the total is worked out anew; with photo 2 gone from the engine, just the
    // size of photo 1 is left.
    KSWindowMessageEvent::Send(m_pane, CThumbWindow::Message(), CThumbWindow::NotifyFocus,
                               reinterpret_cast<intptr_t>(&record));
    CTQCatFile first;
    ASSERT_EQ(Engine().GetFile(Photo(1), first), TQErr::Ok);
    EXPECT_EQ(m_pane->GetCaption().GetSelectionSize(), first.Properties().FileSize);
}

TEST_F(RSContainerTest, ANewNameAddsAPersistentSelection) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    m_persSelName = u"Kept"_qs;
    EXPECT_TRUE(State(CRSContainer::IdPersistentSet).first);
    ASSERT_TRUE(Run(CRSContainer::IdPersistentSet));
    // The dialog is offered the set's name without the count that the caption adds.
    EXPECT_EQ(m_proposedNames, std::vector<QString>{u"Results for Interactive Selection [1]"_qs});
    CTQPersistantSelection stored;
    ASSERT_EQ(Engine().GetPersSel(u"Kept"_qs, stored), TQErr::Ok);
    EXPECT_FALSE(stored.IsDirty());
    // All three entries are stored, including the one without matches.
    EXPECT_EQ(stored.Properties().ResultSet.Properties().Entries.size(), 3u);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(RSContainerTest, AnExistingNameIsReplacedOnlyAfterYes) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    CTQPersistantSelection old;
    old.Properties().Name = u"Kept"_qs;
    // The old selection is dirty and has no entries, so a replacement shows twice: the flag is
    // cleared and the entries rise from 0 to 3.
    old.Properties().Dirty = true;
    ASSERT_EQ(Engine().AddPersSel(old), TQErr::Ok);
    m_persSelName = u"Kept"_qs;
    const QString question = u"An persistant selection with the name Kept already exists.\n\nDo you want to "
                             u"replace the contents of the existing persistant selection?"_qs;
    // No has to come first, since Yes replaces the contents that the No case expects to find
    // untouched.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        m_boxes.clear();
        m_answers = {answer};
        ASSERT_TRUE(Run(CRSContainer::IdPersistentSet));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], (SShownBox{question, MB_YESNO | MB_ICONQUESTION, 6102}));
        CTQPersistantSelection stored;
        ASSERT_EQ(Engine().GetPersSel(u"Kept"_qs, stored), TQErr::Ok);
        // The number stays the same after Yes as well: the existing selection is updated in place,
        // not removed and added anew.
        EXPECT_EQ(stored.Oid(), old.Oid());
        EXPECT_EQ(stored.IsDirty(), answer == IDNO);
        EXPECT_EQ(stored.Properties().ResultSet.Properties().Entries.size(), answer == IDNO ? 0u : 3u);
    }
}

TEST_F(RSContainerTest, AnEngineRefusalShowsTheCodesTextWithHelp19) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    m_persSelName = u"Kept"_qs;
    // With the database closed, the engine can no longer store the selection, which forces the
    // error path.
    ASSERT_EQ(Engine().Close(), TQErr::Ok);
    // Cleared after closing, so the one box counted belongs to the command.
    m_boxes.clear();
    ASSERT_TRUE(Run(CRSContainer::IdPersistentSet));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(m_boxes[0].text.isEmpty());
}

TEST_F(RSContainerTest, TheReferenceFileIsTheCurrentOriginal) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    window->SelectOriginal(2, false);
    STQFileDescriptor file;
    ASSERT_TRUE(m_pane->GetReferenceFile(file));
    // The second entry was built from img006 as its original, while its match is img007; the pane
    // must hand out the former.
    EXPECT_EQ(file.Oid, Photo(6));
    EXPECT_FALSE(file.URI.AsString().isEmpty());
    EXPECT_FALSE(m_pane->IsResultSetEmpty());
}

TEST_F(RSContainerTest, TheDropDownMenusListAtMostTwentyEntriesAndTheirMoreItems) {
    ASSERT_NE(OpenWith(ThreeOriginals()), nullptr);
    QStringList folders;
    // Five more than the menu may list: 20 folders and the "More..." item make 21 actions.
    for (int i = 0; i < 25; ++i)
        folders.push_back(u"/moved/%1"_qs.arg(i));
    Settings().Data.MoveHistory = folders;
    Settings().Data.CopyHistory = {u"/copied"_qs};
    std::unique_ptr<QMenu> move = m_pane->MakeDropDownMenu(CRSContainer::IdRedoMove);
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->actions().size(), 21);
    EXPECT_EQ(move->actions()[19]->data().toUInt(), 32852u);
    EXPECT_EQ(move->actions()[20]->text(), u"More..."_qs);
    EXPECT_EQ(move->actions()[20]->data().toUInt(), 32822u);
    std::unique_ptr<QMenu> copy = m_pane->MakeDropDownMenu(CRSContainer::IdRedoCopy);
    ASSERT_EQ(copy->actions().size(), 2);
    // The last move entry carries 32852 and the first copy entry 32853, so the two ranges touch
    // and the limit of twenty keeps them apart.
    EXPECT_EQ(copy->actions()[0]->data().toUInt(), 32853u);
    EXPECT_EQ(copy->actions()[1]->data().toUInt(), 32820u);
    // A command without a drop-down list gives no menu, so callers have to check for null.
    EXPECT_EQ(m_pane->MakeDropDownMenu(CRSContainer::IdMaximize), nullptr);
}

} // namespace
