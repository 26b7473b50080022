/*
 * Drives CDialogFilter through its own controls and checks what comes out in the filter it edits,
 * in the stored filters, in the preview window and in the profile. In most tests Open gives a
 * dialog working on the filter that Interactive returns, so a test sets that filter first, acts on
 * the boxes and lists, ends the dialog with accept or reject and then reads the same filter again.
 * Previews hang on a timer which the tests fire by hand, so none of them waits for real time to
 * pass. State left in Interactive carries over to the next dialog opened in the same test, which
 * some tests use and others have to reset.
 */
#include "FilterDialogFixture.h"

#include "OleDateTime.h"
#include "WindowPlacement.h"
#include "shell/Label.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace {

// A click on the box's indicator, which a click on its middle may miss.
void Click(QCheckBox& box) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
}

// Date filters hold their dates as plain doubles, and COleDateTime converts to one. The time is
// midnight throughout, so the expected values can be compared for exact equality with what the
// pickers produce.
double Day(int year, int month, int day) {
    return COleDateTime(year, month, day, 0, 0, 0);
}

// Round trip: a filter is shown, OK is pressed without touching a control, and the result must
// have the same criteria. An element that the dialog fails to show or to write back makes its own
// case fail, and the streamed index tells which.
TEST_F(FilterDialogTest, OkGivesBackTheShownFilterForEveryElement) {
    const uint32_t holiday = AddCategory(u"Holiday"_qs);
    const uint32_t family = AddCategory(u"Family"_qs);
    // The cases share a name and a folder, and the callback then changes just the elements the
    // case is about. It runs last, so it could also override those two.
    const auto make = [&](auto&& change) {
        CTQFilter filter(&m_engine);
        filter.Name() = u"kept name"_qs;
        filter.Folders() = {m_folder};
        change(filter);
        return filter;
    };
    // The list holds an unchanged filter as well, so that defaults are covered. Some pairs differ
    // in one respect: categories with and without ModeAnd, a timespan with and without
    // FoldSequence, and kind 11 with two dates and with one, where the missing second date must
    // not come back as a date.
    const std::vector<CTQFilter> cases = {
        make([](CTQFilter&) {}),
        make([](CTQFilter& f) { f.FileNameMask() = u"\\.jpg;\\.tif"_qs; f.FileNameMaskNeg() = 1; }),
        // Categories in the tree's order, by name.
        make([&](CTQFilter& f) { f.Groups() = {family, holiday}; f.GroupMode() = CTQFilter::ModeAnd; }),
        make([&](CTQFilter& f) { f.Groups() = {family}; }),
        make([](CTQFilter& f) { f.HideBuddies() = f.HideOffline() = f.ShowBookmarks() = f.HideRO() = true; }),
        make([](CTQFilter& f) { f.FoldSequence() = true; f.SequenceDelta() = 20; }),
        make([](CTQFilter& f) { f.SequenceDelta() = 900; }),
        make([](CTQFilter& f) { f.DateFilterData().Kind = 4; }),
        make([](CTQFilter& f) { f.DateFilterData().Kind = 10; }),
        make([](CTQFilter& f) { f.DateFilterData() = {11, {Day(2024, 5, 1), Day(2024, 6, 30)}}; }),
        make([](CTQFilter& f) { f.DateFilterData() = {11, {Day(1999, 12, 31)}}; }),
        make([](CTQFilter& f) { f.Orientation() = CTQFilter::AnyOrientation; }),
        make([](CTQFilter& f) { f.Orientation() = CTQFilter::Portrait; }),
        make([](CTQFilter& f) { f.Orientation() = CTQFilter::Landscape; }),
        make([](CTQFilter& f) { f.RankMask() = 0x1 | 0x10 | 0x10000; f.LabelMask() = 0x2 | 0x8; }),
        make([](CTQFilter& f) { f.LabelMask() = 0x10000; f.Negate() = true; }),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The dialog writes through the pointer it is given, so it gets a copy and cases[i] stays
        // untouched as the expected value.
        CTQFilter edited = cases[i];
        CDialogFilter dialog(&m_engine, &edited, nullptr);
        dialog.OnInitDialog();
        // The filter is written by OK, so one emptied after opening shows it was (the
        // dialog never writes the folders).
        edited.Clear();
        edited.Folders() = cases[i].Folders();
        dialog.accept();
        EXPECT_EQ(dialog.result(), IDOK) << i;
        EXPECT_TRUE(edited.SameCriteria(cases[i])) << i;
    }
}

// For kind 11 the number of dates carries the meaning: an unchecked second date is stored as a
// list of one, not as a second value of zero. Opening again from that list must leave the second
// picker unchecked and blank.
TEST_F(FilterDialogTest, BetweenWithoutAnEndKeepsOneDateAndReopensWithAnEmptySecondPicker) {
    std::unique_ptr<CDialogFilter> dialog = Open();
    Box(*dialog, CDialogFilter::IdDateFilter).setChecked(true);
    auto& range = Control<QComboBox>(*dialog, CDialogFilter::IdDateRange);
    // Entries are found by their data value and not by row, so the test does not depend on the
    // order of the list.
    range.setCurrentIndex(range.findData(11));
    Control<QDateEdit>(*dialog, CDialogFilter::IdFirstDate).setDate(QDate(2025, 2, 3));
    dialog->SecondDateShown().setChecked(false);
    dialog->accept();
    EXPECT_EQ(Interactive().DateFilterData(), (CTQFilter::SDateFilterData{11, {Day(2025, 2, 3)}}));

    std::unique_ptr<CDialogFilter> again = Open();
    EXPECT_EQ(Control<QDateEdit>(*again, CDialogFilter::IdFirstDate).date(), QDate(2025, 2, 3));
    EXPECT_FALSE(again->SecondDateShown().isChecked());
    auto& second = Control<QDateEdit>(*again, CDialogFilter::IdSecondDate);
    // Trimmed, because a picker that shows nothing but blanks counts as empty here.
    EXPECT_EQ(second.text().trimmed(), QString());
}

// A stored value need not be an entry of the list. 45 and 31 show the entry for 60 seconds, and OK
// writes 60. 1 and 900 are entries and stay as they are. 901 and 1800 lie above the last of these,
// so nothing is selected, yet OK must write them back unchanged instead of losing them.
TEST_F(FilterDialogTest, TimespansOutsideTheListSurviveOpeningAndOk) {
    const struct {
        int32_t stored;
        int shownSeconds; // 0: no entry selected
        int32_t written;
    } cases[] = {{45, 60, 60}, {1, 1, 1}, {31, 60, 60}, {900, 900, 900}, {901, 0, 901}, {1800, 0, 1800}};
    for (const auto& c : cases) {
        Interactive().SequenceDelta() = c.stored;
        std::unique_ptr<CDialogFilter> dialog = Open();
        auto& list = Control<QComboBox>(*dialog, CDialogFilter::IdTimespan);
        // With no entry selected the current index is negative and there is no data to read, so
        // that state is mapped to the 0 used in the table.
        EXPECT_EQ(list.currentIndex() < 0 ? 0 : list.currentData().toInt(), c.shownSeconds) << c.stored;
        if (c.stored == 45) {
            EXPECT_EQ(list.currentText(), u"1 minute"_qs);
        }
        dialog->accept();
        EXPECT_EQ(Interactive().SequenceDelta(), c.written) << c.stored;
    }
    // An entry the user picks wins over the kept value.
    Interactive().SequenceDelta() = 1800;
    std::unique_ptr<CDialogFilter> dialog = Open();
    auto& list = Control<QComboBox>(*dialog, CDialogFilter::IdTimespan);
    list.setCurrentIndex(list.findData(300));
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand. Without it the dialog would not learn that the kept 1800 has been
    // replaced.
    emit list.activated(list.currentIndex());
    dialog->accept();
    EXPECT_EQ(Interactive().SequenceDelta(), 300);
}

// The three files are chosen so that neither criterion is enough alone: the mask "jpg" drops
// three.tif, and the rating box drops one.jpg. Only with both in force is three.jpg the single
// file shown.
TEST_F(FilterDialogTest, EditsWithAutoPreviewRunOnePreviewAfterTheLastOfThem) {
    AddRated(u"one.jpg"_qs, 1);
    AddRated(u"three.jpg"_qs, 3);
    AddRated(u"three.tif"_qs, 3);
    SetAutoPreview(true);
    PreviewWindow& window = Window();
    std::unique_ptr<CDialogFilter> dialog = Open(&window);
    // Opening previews once.
    EXPECT_EQ(dialog->PreviewTimer().interval(), 500);
    // The preview due from opening is fired first. Left pending, it would merge with the one
    // caused by the edits and the counts below would not tell them apart.
    ASSERT_TRUE(FireTimer(*dialog));
    EXPECT_EQ(window.previews, 1);
    EXPECT_EQ(Names(window.shown).size(), 3u);

    // Three keystrokes and a click make four edits. The count stays at 1 until the timer is fired
    // and then goes to 2, not 5. The second FireTimer must find nothing pending, which shows that
    // running a preview does not start another.
    QTest::keyClicks(&Control<QLineEdit>(*dialog, CDialogFilter::IdMask), u"jpg"_qs);
    Click(Box(*dialog, CDialogFilter::IdRating3));
    EXPECT_EQ(window.previews, 1);
    ASSERT_TRUE(FireTimer(*dialog));
    EXPECT_FALSE(FireTimer(*dialog));
    EXPECT_EQ(window.previews, 2);
    EXPECT_EQ(Names(window.shown), std::vector<QString>{u"three.jpg"_qs});
    EXPECT_EQ(window.results.back(), TQErr::Ok);
}

TEST_F(FilterDialogTest, WithoutAutoPreviewOnlyThePreviewButtonStartsTheTimer) {
    AddRated(u"a.jpg"_qs, 2);
    SetAutoPreview(false);
    const uint32_t category = AddCategory(u"Trips"_qs);
    // A filter has to be stored before the dialog opens, so that the list of stored filters has an
    // entry at index 0 to select further down.
    CTQFilter stored(&m_engine);
    stored.Name() = u"Stored"_qs;
    m_engine.Filters()->SetFilter(stored);
    PreviewWindow& window = Window();
    std::unique_ptr<CDialogFilter> dialog = Open(&window);
    EXPECT_FALSE(dialog->PreviewTimer().isActive());
    Click(Box(*dialog, CDialogFilter::IdRating2));
    QTest::keyClicks(&Control<QLineEdit>(*dialog, CDialogFilter::IdMask), u"x"_qs);
    EXPECT_FALSE(dialog->PreviewTimer().isActive());
    Control<QPushButton>(*dialog, CDialogFilter::IdPreview).click();
    ASSERT_TRUE(FireTimer(*dialog));
    EXPECT_EQ(window.previews, 1);
    // A preview writes the controls into the edited filter without waiting for OK, so the click on
    // the second rating box is already there as 0x2.
    EXPECT_EQ(Interactive().RankMask(), 0x2u);

    // With Auto Preview on, the stored-filter list and the tree's current item start nothing.
    Click(Box(*dialog, CDialogFilter::IdAutoPreview));
    // Switching Auto Preview on starts the timer itself. It has to be fired here, or the timer
    // would still be active at the last check and hide whether the list and the tree started it.
    ASSERT_TRUE(FireTimer(*dialog));
    dialog->StoredFilters().setCurrentIndex(0);
    dialog->StoredFilters().setEditText(u"other"_qs);
    dialog->Tree().SelectItemByKey(category);
    EXPECT_FALSE(dialog->PreviewTimer().isActive());
}

// Both the preview and Store write into the edited filter while the dialog is open, so Cancel has
// to put the opening state back. The stored filter is a result of its own and must survive that.
TEST_F(FilterDialogTest, CancelAfterPreviewsAndAStoreGivesTheFilterBackButKeepsTheStoredOne) {
    AddRated(u"a.jpg"_qs, 1);
    Interactive().Name() = u"Before"_qs;
    Interactive().FileNameMask() = u"\\.jpg"_qs;
    // A copy, not a reference: the dialog changes the filter behind Interactive, and the
    // comparison after reject needs the values from before it opened.
    const CTQFilter before = Interactive();
    SetAutoPreview(true);
    PreviewWindow& window = Window();
    std::unique_ptr<CDialogFilter> dialog = Open(&window);
    Click(Box(*dialog, CDialogFilter::IdNegate));
    ASSERT_TRUE(FireTimer(*dialog));
    dialog->StoredFilters().setEditText(u"Kept"_qs);
    dialog->OnStore();
    // Store takes the typed name and the current controls into the edited filter at once. These
    // two checks prove that there is something for Cancel to undo.
    EXPECT_EQ(Interactive().Name(), u"Kept"_qs);
    EXPECT_TRUE(Interactive().Negate());
    dialog->reject();
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_TRUE(Interactive().SameCriteria(before));
    CTQFilter kept;
    ASSERT_TRUE(m_engine.Filters()->GetFilter(u"Kept"_qs, kept));
    EXPECT_TRUE(kept.Negate());
    EXPECT_GE(window.previews, 1);
}

TEST_F(FilterDialogTest, StoredNamesLoseTheCharactersAMenuCannotHold) {
    const QString longName = QString(140, u'x') + u'/' + QString(18, u'y') + u'\\' + QString(140, u'z');
    const struct {
        QString typed;
        QString stored;
    } cases[] = {{u"a*b:c"_qs, u"a_b_c"_qs},
                 {u"what?"_qs, u"what_"_qs},
                 {u"&Sunny"_qs, u"&Sunny"_qs},
                 {longName, QString(longName).replace(u'/', u'_').replace(u'\\', u'_')}};
    std::unique_ptr<CDialogFilter> dialog = Open();
    for (const auto& c : cases) {
        dialog->StoredFilters().setEditText(c.typed);
        dialog->OnStore();
        CTQFilter stored;
        EXPECT_TRUE(m_engine.Filters()->GetFilter(c.stored, stored)) << c.stored.left(20).toStdString();
        // The edit field must follow the changed name. If it still held the typed one, a Load or
        // Delete right after Store would look for a name that does not exist.
        EXPECT_EQ(dialog->StoredFilters().currentText(), c.stored);
    }
    // As many names as cases: storing did not merge two of them or leave an entry under the typed
    // name as well.
    EXPECT_EQ(StoredNames().size(), std::size(cases));
    dialog->StoredFilters().setEditText(QString());
    dialog->OnStore();
    // An empty name is refused with a beep, and the unchanged count shows that no nameless filter
    // was added.
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(StoredNames().size(), std::size(cases));
}

TEST_F(FilterDialogTest, NamesDifferingInCaseAreTwoFiltersAndLoadTakesTheExactOne) {
    std::unique_ptr<CDialogFilter> dialog = Open();
    auto& mask = Control<QLineEdit>(*dialog, CDialogFilter::IdMask);
    // The two masks differ by name, so the text that Load brings back tells which of the two
    // filters was taken.
    for (const QString& name : {u"Set"_qs, u"set"_qs}) {
        mask.setText(u"mask of "_qs + name);
        dialog->StoredFilters().setEditText(name);
        dialog->OnStore();
    }
    EXPECT_EQ(StoredNames(), (std::vector<QString>{u"Set"_qs, u"set"_qs}));
    // Emptied so that the mask seen after OnLoad must come from the stored filter and not from the
    // loop's last pass.
    mask.setText(QString());
    dialog->StoredFilters().setEditText(u"set"_qs);
    dialog->OnLoad();
    EXPECT_EQ(mask.text(), u"mask of set"_qs);
    // Loading shows the filter; the edited one changes with the next preview, OK or Store.
    EXPECT_EQ(Interactive().FileNameMask(), u"mask of set"_qs);
    // "SET" differs in case from both stored names and so matches neither. The typed mask stays,
    // which shows that a failed Load leaves the controls alone.
    dialog->StoredFilters().setEditText(u"SET"_qs);
    mask.setText(u"typed"_qs);
    dialog->OnLoad();
    EXPECT_EQ(mask.text(), u"typed"_qs);

    // Deleting an unknown name changes nothing and, as the last check of the test shows, brings up
    // no message box either.
    dialog->StoredFilters().setEditText(u"unknown"_qs);
    dialog->OnDelete();
    EXPECT_EQ(StoredNames(), (std::vector<QString>{u"Set"_qs, u"set"_qs}));
    dialog->StoredFilters().setEditText(u"Set"_qs);
    dialog->OnDelete();
    EXPECT_EQ(StoredNames(), std::vector<QString>{u"set"_qs});
    // After a deletion the field moves on to a filter that remains instead of keeping the deleted
    // name.
    EXPECT_EQ(dialog->StoredFilters().currentText(), u"set"_qs);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(FilterDialogTest, LoadLeavesTheEditedFilterUntilOkAndPreviewsOnlyWithAutoPreview) {
    CTQFilter stored(&m_engine);
    stored.Name() = u"Tifs"_qs;
    stored.FileNameMask() = u"\\.tif"_qs;
    m_engine.Filters()->SetFilter(stored);
    for (const bool autoPreview : {false, true}) {
        SetAutoPreview(autoPreview);
        Interactive().FileNameMask() = u"\\.jpg"_qs;
        std::unique_ptr<CDialogFilter> dialog = Open();
        // The result is ignored on purpose, since opening starts the timer only in the pass with
        // Auto Preview. Once it has been fired, an active timer after OnLoad can come from the
        // load alone.
        FireTimer(*dialog);
        dialog->StoredFilters().setEditText(u"Tifs"_qs);
        dialog->OnLoad();
        EXPECT_EQ(dialog->PreviewTimer().isActive(), autoPreview);
        EXPECT_EQ(Interactive().FileNameMask(), u"\\.jpg"_qs);
        dialog->accept();
        EXPECT_EQ(Interactive().FileNameMask(), u"\\.tif"_qs);
        // OK takes over the loaded criteria but not the name they were stored under, so the edited
        // filter stays nameless.
        EXPECT_EQ(Interactive().Name(), QString());
    }
}

// Rating n and label n stand for bit n - 1, and the boxes for "none" for 0x10000. The box for no
// rating together with rating 3 gives 0x10000 | 0x4 = 0x10004, and ratings 4 and 5 give 0x8 | 0x10
// = 0x18. Ratings and labels have separate masks, so a box of one kind must leave the other at 0.
TEST_F(FilterDialogTest, RatingAndLabelBoxesGiveTheirBits) {
    const struct {
        std::vector<uint32_t> boxes;
        uint32_t rank;
        uint32_t label;
    } cases[] = {{{CDialogFilter::IdRatingNone, CDialogFilter::IdRating3}, 0x10004, 0},
                 {{CDialogFilter::IdRating4, CDialogFilter::IdRating5}, 0x18, 0},
                 {{CDialogFilter::IdLabel1, CDialogFilter::IdLabelNone}, 0, 0x10001},
                 {{CDialogFilter::IdLabel5, CDialogFilter::IdRating1}, 0x1, 0x10}};
    for (const auto& c : cases) {
        // The previous pass left its bits in the filter, and the dialog would open with those
        // boxes ticked. A click on such a box would untick it.
        Interactive().RankMask() = Interactive().LabelMask() = 0;
        std::unique_ptr<CDialogFilter> dialog = Open();
        for (uint32_t id : c.boxes)
            Click(Box(*dialog, id));
        dialog->accept();
        EXPECT_EQ(Interactive().RankMask(), c.rank);
        EXPECT_EQ(Interactive().LabelMask(), c.label);
    }
}

TEST_F(FilterDialogTest, ListsAndPickersFollowTheirBoxesAfterOneEvent) {
    std::unique_ptr<CDialogFilter> dialog = Open();
    dialog->show();
    auto enabled = [&](uint32_t id) { return CTQWnd::GetDlgItem(dialog.get(), id)->isEnabled(); };
    EXPECT_FALSE(enabled(CDialogFilter::IdTimespan));
    EXPECT_FALSE(enabled(CDialogFilter::IdDateRange));
    EXPECT_FALSE(enabled(CDialogFilter::IdFirstDate));
    Click(Box(*dialog, CDialogFilter::IdStack));
    Click(Box(*dialog, CDialogFilter::IdDateFilter));
    // The boxes do not switch their controls at the click; the dialog catches up when it handles
    // an event, which the mouse move supplies. The later moves go to other points, so that each is
    // a real change of position.
    QTest::mouseMove(dialog.get());
    EXPECT_TRUE(enabled(CDialogFilter::IdTimespan));
    EXPECT_TRUE(enabled(CDialogFilter::IdDateRange));
    // The pickers need more than the date box: the chosen range must also be the one with its own
    // dates, data value 11, which is selected next.
    EXPECT_FALSE(enabled(CDialogFilter::IdFirstDate));
    EXPECT_FALSE(enabled(CDialogFilter::IdSecondDate));
    auto& range = Control<QComboBox>(*dialog, CDialogFilter::IdDateRange);
    range.setCurrentIndex(range.findData(11));
    QTest::mouseMove(dialog.get(), QPoint(1, 1));
    EXPECT_TRUE(enabled(CDialogFilter::IdFirstDate));
    EXPECT_TRUE(enabled(CDialogFilter::IdSecondDate));
    Box(*dialog, CDialogFilter::IdDateFilter).setChecked(false);
    Box(*dialog, CDialogFilter::IdStack).setChecked(false);
    QTest::mouseMove(dialog.get(), QPoint(2, 2));
    // Unticking the two boxes disables all four controls, although the range still stands at 11.
    for (uint32_t id : {CDialogFilter::IdTimespan, CDialogFilter::IdDateRange, CDialogFilter::IdFirstDate,
                        CDialogFilter::IdSecondDate})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(FilterDialogTest, ALabelDefinitionRenamesItsBoxWhichKeepsItsBit) {
    CTavoraApp app;
    app.SetSettings(std::make_unique<CSettings>());
    // With the other definitions gone, the second box has to fall back to its built-in caption,
    // which is checked below beside the renamed first one.
    app.GetSettings()->Data.Labels.clear();
    app.GetSettings()->Data.Labels[u"Urgent"_qs] = SLabel(1, u"Urgent"_qs, 0);
    std::unique_ptr<CDialogFilter> dialog = Open();
    QCheckBox& first = Box(*dialog, CDialogFilter::IdLabel1);
    EXPECT_EQ(first.text(), u"Urgent"_qs);
    EXPECT_EQ(Box(*dialog, CDialogFilter::IdLabel2).text(), u"Yellow"_qs);
    // What the box shows is the caption "Urgent".
    QCheckBox reference(u"Urgent"_qs, dialog.get());
    // The reference box takes the same geometry, because the two pictures can only be equal if
    // their sizes are.
    reference.setGeometry(first.geometry());
    EXPECT_EQ(first.grab().toImage(), reference.grab().toImage());
    Click(first);
    dialog->accept();
    EXPECT_EQ(Interactive().LabelMask(), 0x1u);
}

TEST_F(FilterDialogTest, TheTipsExplainTheMaskAndTheStoredFilters) {
    std::unique_ptr<CDialogFilter> dialog = Open();
    const struct {
        uint32_t id;
        // Pieces of text the tip must contain. The ampersand is expected in its escaped form,
        // since the tip text is markup.
        std::vector<QString> parts;
    } tips[] = {{CDialogFilter::IdMaskTip, {u"Filtering File Names"_qs, u"\\.tif;\\.psd"_qs, u"\\.thm"_qs}},
                {CDialogFilter::IdStoredTip, {u"Managing Filters"_qs, u"20"_qs, u"&amp;"_qs}}};
    for (const auto& t : tips) {
        auto* tip = dynamic_cast<CTQGUITipStatic*>(CTQWnd::GetDlgItem(dialog.get(), t.id));
        ASSERT_NE(tip, nullptr) << t.id;
        for (const QString& part : t.parts)
            EXPECT_TRUE(tip->TipText().contains(part)) << t.id << " " << part.toStdString();
        EXPECT_EQ(tip->ToolTip().MaxWidth(), 400);
    }
}

TEST_F(FilterDialogTest, EndingWritesAutoPreviewAndThePlacement) {
    for (const bool on : {true, false}) {
        // The opposite value is stored first, so the value read after the dialog has ended must
        // have been written by it. Ending with reject shows that Cancel saves the setting too.
        SetAutoPreview(!on);
        std::unique_ptr<CDialogFilter> dialog = Open();
        Box(*dialog, CDialogFilter::IdAutoPreview).setChecked(on);
        dialog->reject();
        // The default of -1 equals neither expected value, so a missing entry fails the test
        // instead of passing as "off".
        EXPECT_EQ(CTQProfile::GetInt(u"Settings\\Filter"_qs, u"AutoPreview"_qs, -1), on ? 1 : 0);
    }
    QWidget placed;
    // Restore succeeds only if a placement was saved under this key; the plain widget is just
    // something to apply it to.
    EXPECT_TRUE(CWindowPlacement().Restore(u"Settings\\Filter\\WP\\2"_qs, &placed, SW_HIDE));
}

TEST_F(FilterDialogTest, ACategoryListThatCannotBeReadEndsTheDialogBeforeAnythingIsFilled) {
    AddCategory(u"Trips"_qs);
    constexpr uint32_t code = 10204;
    // Overriding ReadGroups makes the read fail with a known code while the database itself stays
    // intact, so the message can be compared exactly.
    struct UnreadableCategories : CDialogFilter {
        using CDialogFilter::CDialogFilter;
        uint32_t ReadGroups(std::vector<uint32_t>&) override { return code; }
    } dialog(&m_engine, &Interactive(), nullptr);
    dialog.OnInitDialog();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(code));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(m_boxes[0].helpId, 19u);
    EXPECT_TRUE(LogText().contains(u"DialogFilter"_qs));
    // The category added above would appear in the tree, and the timespan list would have entries,
    // had filling gone on after the error.
    EXPECT_EQ(dialog.Tree().topLevelItemCount(), 0);
    EXPECT_EQ(Control<QComboBox>(dialog, CDialogFilter::IdTimespan).count(), 0);
    // The pending events run before the result is read, so an end that is posted from OnInitDialog
    // has taken effect by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

// The refusing trigger makes every write of the database's settings fail.
void RefuseSettings(CTQWinEngine& engine) {
    // A temporary trigger belongs to the connection that creates it, so it has to go through the
    // engine's own one. RAISE(ABORT) makes the statement fail and undoes it. Plain DELETE
    // statements are not covered.
    for (const char* when : {"INSERT", "UPDATE"})
        ASSERT_EQ(engine.DB()->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON b4tset "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(QString::fromLatin1(when))),
                  0);
}

TEST_F(FilterDialogTest, AStoreOrDeleteTheDatabaseRefusesIsReported) {
    std::unique_ptr<CDialogFilter> dialog = Open();
    dialog->StoredFilters().setEditText(u"Fine"_qs);
    dialog->OnStore();
    EXPECT_TRUE(m_boxes.empty());
    // Set up only after "Fine" has been stored, so that there is a filter whose deletion can be
    // refused later.
    RefuseSettings(m_engine);
    dialog->StoredFilters().setEditText(u"Lost"_qs);
    dialog->OnStore();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(17201));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(m_boxes[0].helpId, 19u);
    // The list shows what the store holds.
    EXPECT_EQ(dialog->StoredFilters().findText(u"Lost"_qs), 1);
    // The deletion has to write the settings too, so the trigger refuses it as well and a second
    // message box joins the first.
    dialog->StoredFilters().setEditText(u"Fine"_qs);
    dialog->OnDelete();
    EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(FilterDialogTest, AMaskThatBacktracksWithoutEndStillPreviews) {
    AddRated(u"AAAA"_qs, 1);
    AddRated(u"b.jpg"_qs, 1);
    // Nested repeats such as (A+)+ can divide a run of A's in a vast number of ways, and the final
    // "!" makes every one of them fail at the $. The preview must still finish. Whether this file
    // is shown is left open; the checks cover "AAAA", which matches, and "b.jpg", which does not.
    AddRated(QString(40000, u'A') + u"!"_qs, 1);
    PreviewWindow& window = Window();
    std::unique_ptr<CDialogFilter> dialog = Open(&window);
    Control<QLineEdit>(*dialog, CDialogFilter::IdMask).setText(u"(A+)+$"_qs);
    Control<QPushButton>(*dialog, CDialogFilter::IdPreview).click();
    ASSERT_TRUE(FireTimer(*dialog));
    ASSERT_EQ(window.previews, 1);
    const std::vector<QString> shown = Names(window.shown);
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"AAAA"_qs), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), u"b.jpg"_qs), shown.end());
    dialog->accept();
    EXPECT_EQ(dialog->result(), IDOK);
}

} // namespace
