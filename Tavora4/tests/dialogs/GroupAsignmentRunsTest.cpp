/*
 * Follows category changes from a toggle in the tree to the database and back: deferred and
 * immediate runs, failed reads and writes, engine notifications, closing and destruction. Toggles
 * in deferred mode stay pending until ApplyChanges or a new selection writes them, whereas
 * immediate mode writes on the toggle itself. The tests compare three things that must agree
 * afterwards: the files a category holds, the check states shown, and the messages the owner
 * received. Failures come from the overridden ReadGroup and WriteGroup of the test dialog.
 */
#include "GroupAsignmentFixture.h"

#include "TQEngineNotification.h"

namespace {

using Sent = std::vector<std::pair<uintptr_t, intptr_t>>;

// Toggles belong to the files that were selected when they were made. Handing over a new selection
// must therefore write them before the file list is replaced, whatever the mode is by then.
TEST_F(GroupAsignmentTest, PendingTogglesGoToThePreviousFilesEvenAfterASwitchToImmediateMode) {
    const std::vector<uint32_t> second = {AddFile(u"other.jpg"_qs)};
    auto dialog = Open(false);
    Click(*dialog, u"None"_qs);
    // The thumbnail window switches the mode before it hands over another selection.
    dialog->SetImmediateMode(true);
    // This call runs the pending toggle against m_files and then loads the states of the new file,
    // which is in no category; hence both boxes read below are unchecked.
    dialog->SetSelectedFiles(second);
    EXPECT_EQ(Held(m_none, m_files), 3u);
    EXPECT_EQ(Held(m_none, second), 0u);
    EXPECT_EQ(State(*dialog, u"None"_qs), CTS_UNCHECKED);
    EXPECT_EQ(State(*dialog, u"All three"_qs), CTS_UNCHECKED);
    EXPECT_FALSE(dialog->IsPending());
    // A later deferred hand-over has nothing left to apply.
    dialog->SetImmediateMode(false);
    // Two hand-overs are needed: a toggle left over would be applied to the old selection by the
    // first call, or to m_files by the second.
    dialog->SetSelectedFiles(m_files);
    dialog->SetSelectedFiles(second);
    EXPECT_EQ(Held(m_none, second), 0u);
    EXPECT_EQ(Held(m_none, m_files), 3u);
    // One entry in total: a single run was reported, and the second value 1 marks it as
    // successful.
    EXPECT_EQ(m_owner.received, (Sent{{1, 1}}));
}

TEST_F(GroupAsignmentTest, AFailedWriteInTheMiddleOfARunShowsOneMessageAndReportsFailure) {
    auto dialog = Open(false);
    for (const char16_t* name : {u"None", u"Two", u"All three"})
        Click(*dialog, QString::fromUtf16(name));
    // Counting starts at 0, so the second write fails. That is "Two", because ids rise in the
    // order the fixture created the categories, not in the order of the clicks above.
    dialog->failingWrite = 1;
    dialog->ApplyChanges();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(TQErr::NotFound));
    EXPECT_EQ(m_boxes[0].helpId, 19u);
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(m_owner.received, (Sent{{1, 0}}));
    // Written in ascending id order: the first and the last stand.
    EXPECT_EQ(dialog->writes, 3);
    EXPECT_EQ(Held(m_all, m_files), 0u);
    EXPECT_EQ(Held(m_two, m_files), 2u);
    EXPECT_EQ(Held(m_none, m_files), 3u);
    EXPECT_TRUE(dialog->IsReady());
}

TEST_F(GroupAsignmentTest, AnUnreadableCategoryStopsTheRunBeforeAnythingIsWritten) {
    auto dialog = Open(false);
    Click(*dialog, u"None"_qs);
    Click(*dialog, u"Two"_qs);
    // Marked after the clicks, so it is the run that meets the failed read. No write at all, not
    // even for "None", shows that a read failure ends the run before the writing starts.
    dialog->unreadable.insert(m_two);
    dialog->ApplyChanges();
    EXPECT_EQ(dialog->writes, 0);
    EXPECT_EQ(Held(m_none, m_files), 0u);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(TQErr::NotFound));
    EXPECT_EQ(m_owner.received, (Sent{{1, 0}}));
    EXPECT_TRUE(LogText().contains(u"DlgCatAssign"_qs));
    EXPECT_TRUE(LogText().contains(u"DlgCatAssign::Iter"_qs));
    // The boxes show what is stored again, and the next run writes.
    EXPECT_EQ(State(*dialog, u"None"_qs), CTS_UNCHECKED);
    EXPECT_EQ(State(*dialog, u"Two"_qs), CTS_PARTIAL);
    dialog->unreadable.clear();
    EXPECT_TRUE(dialog->IsReady());
    // The failed run drops its toggles instead of keeping them for a retry. The following click is
    // thus the only change, and it turns the partial "Two" into a full one with 3 files.
    EXPECT_EQ(dialog->ChangedCategories().Count(), 0u);
    Click(*dialog, u"Two"_qs);
    dialog->ApplyChanges();
    EXPECT_EQ(Held(m_two, m_files), 3u);
}

TEST_F(GroupAsignmentTest, AnImmediateToggleThatCannotBeWrittenShowsTheStoredStateAgain) {
    struct Case {
        const char16_t* name;
        bool unreadable;
        bool bySpace;
        int32_t state;
    };
    // The first two cases fail in the write and the last two in the read, each pair once by mouse
    // and once by the space bar. The state is the one before the toggle, such as partial for "Two"
    // with 2 of 3 files.
    const Case cases[] = {{u"Two", false, false, CTS_PARTIAL}, {u"Two", false, true, CTS_PARTIAL},
                          {u"All three", true, false, CTS_CHECKED}, {u"None", true, true, CTS_UNCHECKED}};
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        auto dialog = Open(true);
        if (c.unreadable)
            dialog->unreadable.insert(Item(*dialog, name) ? dialog->Tree().GetItemKey(Item(*dialog, name)) : 0);
        else
            dialog->failingWrite = 0;
        const int beeps = m_beeps;
        Toggle(*dialog, name, c.bySpace);
        // A failed immediate toggle is announced by exactly one beep.
        EXPECT_EQ(m_beeps, beeps + 1);
        dialog->unreadable.clear();
        EXPECT_EQ(State(*dialog, name), c.state);
        EXPECT_FALSE(dialog->IsBusy());
    }
    // Both failed writes were aimed at "Two", so its 2 files show that neither reached the
    // database.
    EXPECT_EQ(Held(m_two, m_files), 2u);
    EXPECT_TRUE(LogText().contains(u"DlgCatAssign"_qs));
}

TEST_F(GroupAsignmentTest, CategoryNotificationsFollowWhetherTheDialogIsActiveAndBusy) {
    enum class Mode { ActiveIdle, ActiveBusy, Inactive };
    const struct {
        uint32_t code;
        Mode mode;
        bool shownAtOnce; // the tree shows the change before anything else happens
        bool refreshRequested;
    } cases[] = {
        {CTQWinEngine::CBGroupAdded, Mode::ActiveIdle, true, false},
        {CTQWinEngine::CBGroupAdded, Mode::ActiveBusy, false, false},
        {CTQWinEngine::CBGroupAdded, Mode::Inactive, false, false},
        {CTQWinEngine::CBGroupChanged, Mode::ActiveIdle, true, true},
        {CTQWinEngine::CBGroupChanged, Mode::ActiveBusy, false, false},
        {CTQWinEngine::CBGroupChanged, Mode::Inactive, false, false},
        {CTQWinEngine::CBGroupRemoved, Mode::ActiveIdle, true, false},
        {CTQWinEngine::CBGroupRemoved, Mode::ActiveBusy, true, false},
        {CTQWinEngine::CBGroupRemoved, Mode::Inactive, true, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " mode " << int(c.mode));
        auto dialog = Open(false);
        // Added categories are not removed between rounds; the running number keeps their names
        // distinct, so Item cannot find one from an earlier round.
        const QString name = u"Fresh %1"_qs.arg(++round);
        uint32_t id = 0;
        STQEngineNotification hint;
        hint.Code = CDlgGroupAsignment::CategoryArea;
        hint.Value1 = c.code;
        if (c.code == CTQWinEngine::CBGroupAdded) {
            id = AddCategory(name, {m_files[0], m_files[1], m_files[2]});
        } else {
            id = m_none;
            if (c.code == CTQWinEngine::CBGroupChanged) {
                // One of the three selected files is put in, which makes the expected state
                // partial. The added category above holds all three and is expected to be checked.
                CTQGroup changed = Category(m_none);
                changed.Name() = name;
                changed.Images().Set(m_files[0]);
                ASSERT_EQ(m_engine.SetGroup(changed), TQErr::Ok);
            } else {
                ASSERT_EQ(m_engine.RemoveGroup(m_none), TQErr::Ok);
            }
        }
        hint.Value2 = id;
        dialog->SetActive(c.mode != Mode::Inactive);
        // Busy stands for a run of the dialog's own being under way. It is taken back right after
        // the notification, so the checks see an idle dialog.
        dialog->SetBusy(c.mode == Mode::ActiveBusy);
        dialog->OnEngineNotification(CDlgGroupAsignment::EngineHint, &hint);
        dialog->SetBusy(false);
        const bool removed = c.code == CTQWinEngine::CBGroupRemoved;
        const bool shown = removed ? Item(*dialog, u"None"_qs) == nullptr : Item(*dialog, name) != nullptr;
        EXPECT_EQ(shown, c.shownAtOnce);
        // This both checks and acts: the return value tells whether a refresh was waiting, and
        // firing it loads the partial state that is checked for a changed category below.
        EXPECT_EQ(FireTimer(*dialog), c.refreshRequested);
        if (c.code == CTQWinEngine::CBGroupAdded && c.shownAtOnce) {
            EXPECT_EQ(State(*dialog, name), CTS_CHECKED);
        }
        if (c.code == CTQWinEngine::CBGroupChanged && c.shownAtOnce) {
            EXPECT_EQ(State(*dialog, name), CTS_PARTIAL);
        }
        // An inactive dialog catches up when it is shown again.
        EXPECT_EQ(dialog->IsTreeDirty(), c.mode == Mode::Inactive && !removed);
        dialog->SetActive(true);
        EXPECT_FALSE(dialog->IsTreeDirty());
        // A busy dialog leaves the tree to the run that made the change.
        EXPECT_EQ(Item(*dialog, removed ? u"None"_qs : name) != nullptr, !removed && c.mode != Mode::ActiveBusy);
        // Put the database back for the next case.
        if (removed)
            m_none = AddCategory(u"None"_qs);
        else if (c.code == CTQWinEngine::CBGroupChanged) {
            CTQGroup back = Category(m_none);
            back.Name() = u"None"_qs;
            back.Images().Clear(m_files[0]);
            ASSERT_EQ(m_engine.SetGroup(back), TQErr::Ok);
        }
    }
    // Codes of other areas and other hints are passed over.
    auto dialog = Open(false);
    // "Two" still exists in the database; only the record claims its removal. The item would
    // vanish if the dialog acted on the wrong area in the first call or on the wrong hint in the
    // second.
    STQEngineNotification other;
    other.Code = 14;
    other.Value1 = CTQWinEngine::CBGroupRemoved;
    other.Value2 = m_two;
    dialog->OnEngineNotification(CDlgGroupAsignment::EngineHint, &other);
    other.Code = CDlgGroupAsignment::CategoryArea;
    dialog->OnEngineNotification(4, &other);
    EXPECT_NE(Item(*dialog, u"Two"_qs), nullptr);
}

TEST_F(GroupAsignmentTest, ClosingHidesTheModelessDialogAndDiscardsTheModalOnesToggles) {
    enum class How { Escape, CloseBox, ModalEscape };
    for (How how : {How::Escape, How::CloseBox, How::ModalEscape}) {
        SCOPED_TRACE(int(how));
        m_owner.received.clear();
        const bool modal = how == How::ModalEscape;
        auto dialog = Open(false, m_files, modal);
        if (modal) {
            // exec() blocks until the dialog closes, so the input is queued beforehand and
            // delivered by the event loop that exec() runs. The captured references stay valid
            // because exec() returns before the locals go.
            QTimer::singleShot(0, dialog.get(), [&] {
                Click(*dialog, u"None"_qs);
                QTest::keyClick(dialog.get(), Qt::Key_Escape);
            });
            EXPECT_EQ(dialog->exec(), IDCANCEL);
            EXPECT_TRUE(m_owner.received.empty());
            EXPECT_EQ(Held(m_none, m_files), 0u);
            continue;
        }
        if (how == How::Escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->Tree().isEnabled());
        EXPECT_FALSE(dialog->TextEdit().isEnabled());
        EXPECT_FALSE(dialog->AssignButton().isEnabled());
        // Hiding is reported to the owner with a first value of 0, unlike the 1 of a finished run.
        // The modal case above sends nothing.
        EXPECT_EQ(m_owner.received, (Sent{{0, 0}}));
    }
}

TEST_F(GroupAsignmentTest, DestructionKeepsFollowSelectionAndThePlacement) {
    {
        // The inner scope destroys the dialog, and that is what stores the check box and the
        // geometry. The second dialog then has to read them back.
        auto dialog = Open(false);
        EXPECT_TRUE(dialog->FollowSelection().isChecked());
        dialog->FollowSelection().setChecked(false);
        dialog->setGeometry(40, 50, 300, 200);
    }
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"CatAsgnFollowSel"_qs, -1), 0);
    EXPECT_FALSE(CTQProfile::ChildKeys(u"DlgCatAssign"_qs).isEmpty());
    auto dialog = Open(false);
    EXPECT_FALSE(dialog->FollowSelection().isChecked());
    EXPECT_EQ(dialog->geometry(), QRect(40, 50, 300, 200));
}

TEST_F(GroupAsignmentTest, ACreateThatFailsIsLogged) {
    class Failing : public TestGroupAsignment {
    public:
        using TestGroupAsignment::TestGroupAsignment;

    protected:
        // Create has to turn the exception into a false result and a log entry instead of letting
        // it reach the caller.
        void OnInitDialog() override { throw std::bad_alloc(); }
    };
    Failing dialog(false, &m_engine, &m_owner);
    EXPECT_FALSE(dialog.Create());
    EXPECT_TRUE(LogText().contains(u"Failed to create group assignment dialog"_qs));
}

} // namespace
