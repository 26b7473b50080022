/*
 * Drives the matches pane through its commands, messages and update hints, and checks the effect
 * on the pane, its window and the saved layout. A fake one-click bar comes from the pane factory
 * in place of the real one; it can refuse creation, and it notes update hints in a vector of the
 * fixture. Opening a result window builds the pane and sets m_pane, so the bar's stored width,
 * visibility and creation result must be settled before OpenWith is called.
 */
#include "match/RSContainerFixture.h"

#include "CommandCatcher.h"
#include "KSWindowMessageEvent.h"
#include "TQGUIMessages.h"
#include "match/ThumbOCContainerPane.h"
#include "shell/DocHint.h"
#include "shell/IdleLock.h"
#include "thumbs/OCCCommand.h"

#include <QKeyEvent>

namespace {

// The one-click bar: made or refused as told, noting the hints it is given.
class FakeOneClickBar : public IThumbOCContainer {
public:
    explicit FakeOneClickBar(bool made, std::vector<intptr_t>& hints) : m_made(made), m_hints(hints) {}
    // Takes the pane as parent even when it then reports failure.
    bool Create(QWidget* parent, uint32_t) override {
        setParent(parent);
        return m_made;
    }
    void OnDocumentUpdate(QObject*, intptr_t hint, const CDocHint*) override { m_hints.push_back(hint); }
    bool OnCmdMsg(uint32_t, int, CCmdUI*) override { return false; }

private:
    bool m_made;
    std::vector<intptr_t>& m_hints;
};

class RSContainerCommandsTest : public RSContainerFixture {
protected:
    // The lambda reads m_barMade when the bar is requested, not when the fixture is built, so a
    // test can still clear it before opening a window.
    RSContainerCommandsTest() {
        SResultPaneFactory::Get().OneClickBar = [this](CTQWinEngine*, TQDatabaseDocument*) {
            return std::make_unique<FakeOneClickBar>(m_barMade, m_barHints);
        };
    }
    // The pane reads these two values on construction, so they are written before a test opens its
    // window. The width of 120 lies within the accepted range of 50 to 1024 and is used unchanged.
    void SetUp() override {
        RSContainerFixture::SetUp();
        CTQProfile::WriteInt(u"RSOCC"_qs, u"Width"_qs, 120);
        CTQProfile::WriteInt(u"RSOCC"_qs, u"Visible"_qs, 1);
    }
    // Gives -1 when the message brings no answer, which keeps that apart from the 0 the pane
    // returns for a report it handled.
    intptr_t SendBar(uintptr_t wParam, const void* record) {
        return KSWindowMessageEvent::Send(m_pane, CRSContainer::OneClickMessage(), wParam,
                                          reinterpret_cast<intptr_t>(record))
            .value_or(-1);
    }

    bool m_barMade = true;
    std::vector<intptr_t> m_barHints;
};

// The visible bar reaches two pixels past the pane's right edge, and the thumbnails end where it
// starts: in a pane 800 wide, the bar begins at 682 and the thumbnails are 682 wide. Hiding the
// bar also disables it and gives the thumbnails the full width back.
TEST_F(RSContainerCommandsTest, TheOneClickBarStartsAsStoredAndTheToggleReservesItsWidth) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    IThumbOCContainer* bar = m_pane->GetOneClickBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), u"OCContainer"_qs);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(m_pane->width() + 2 - 120, 0, 120, m_pane->height() + 1));
    EXPECT_EQ(Thumbs().width(), m_pane->width() + 2 - 120);
    EXPECT_EQ(State(CRSContainer::IdToggleOneClick), std::make_pair(true, 1));
    ASSERT_TRUE(Run(CRSContainer::IdToggleOneClick));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(Thumbs().width(), m_pane->width());
    EXPECT_EQ(State(CRSContainer::IdToggleOneClick), std::make_pair(true, 0));
}

TEST_F(RSContainerCommandsTest, ABarThatCannotBeMadeLeavesTheToggleFlippingTheFlagAlone) {
    // Has to come before OpenWith, which is when the pane asks for its bar.
    m_barMade = false;
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_pane->GetOneClickBar(), nullptr);
    // The visible flag comes from the stored value and stays set although there is no bar to show.
    EXPECT_TRUE(m_pane->IsOneClickVisible());
    ASSERT_TRUE(Run(CRSContainer::IdToggleOneClick));
    EXPECT_FALSE(m_pane->IsOneClickVisible());
    EXPECT_EQ(Thumbs().width(), m_pane->width());
}

TEST_F(RSContainerCommandsTest, TheBarsReportsResizeItAndSwitchTheDatabaseWindow) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    // With code 0 the record is a rectangle, of which the width counts: 210 - 10 = 200. With code
    // 2 it is a command, and the item's number 77 reaches the database window as the category to
    // select.
    const CRect rect{10, 0, 210, 40};
    EXPECT_EQ(SendBar(0, &rect), 0);
    EXPECT_EQ(m_pane->GetOneClickWidth(), 200);
    EXPECT_EQ(m_pane->GetOneClickBar()->width(), 200);
    SOCCItem item(u"Holidays"_qs, 77, QString());
    // The call list is shared, so entries from opening the window are dropped before the command
    // is sent.
    StandInDatabaseView::Calls().clear();
    const SOCCCommand category{EOCCKind::Assign, &item, 34228};
    EXPECT_EQ(SendBar(2, &category), 0);
    EXPECT_TRUE(StandInDatabaseView::Calls().contains(u"SelectCategory 77"_qs));
    EXPECT_FALSE(m_coaches.empty());
}

TEST_F(RSContainerCommandsTest, ChangedSortDefinitionsRefillTheComboAndEngineChangesReachTheBar) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    using Item = STQSortItemDefinition;
    // "By name" moves from first to second place here. The combo must still show it afterwards,
    // which proves that the selection is found again by name and not by position.
    ASSERT_EQ(Engine().SetSortDefinitions({Definition(u"Newest"_qs, {Item::FileDateTime}, Item::Descending),
                                           Definition(u"By name"_qs, {Item::FileName})}),
              TQErr::Ok);
    // Dropped so that only the two updates sent below are counted.
    m_barHints.clear();
    CDocHint hint;
    hint.Class = 13;
    hint.Code = 38;
    m_pane->OnDocumentUpdate(3, &hint);
    ASSERT_EQ(m_pane->GetSortCombo()->count(), 2);
    EXPECT_EQ(m_pane->GetSortCombo()->itemText(0), u"Newest"_qs);
    EXPECT_EQ(m_pane->GetSortCombo()->currentText(), u"By name"_qs);
    EXPECT_EQ(Shown(), Photos({1, 2, 3, 4, 5}));
    // Hint 4 must not reach the bar: the expected list holds just the 3 from the update before.
    m_pane->OnDocumentUpdate(4, nullptr);
    EXPECT_EQ(m_barHints, std::vector<intptr_t>{3});
}

// The same command maximizes and restores, and its check mark follows the splitter's state.
TEST_F(RSContainerCommandsTest, MaximizeFillsTheWindowWithTheMatchesAndRestoresThePanes) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Run(CRSContainer::IdMaximize));
    EXPECT_TRUE(window->GetSplitter().IsPaneMaximized());
    EXPECT_EQ(State(CRSContainer::IdMaximize).second, 1);
    ASSERT_TRUE(Run(CRSContainer::IdMaximize));
    EXPECT_FALSE(window->GetSplitter().IsPaneMaximized());
}

TEST_F(RSContainerCommandsTest, NextAndPreviousMatchFollowTheFocusWithinTheMatches) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    // Sorted by name, the first original shows photos 1 to 5, so index 0 is photo 1 and index 4 is
    // photo 5.
    Thumbs().SelectIndex(0);
    EXPECT_EQ(State(CRSContainer::IdPreviousMatch).first, false);
    EXPECT_EQ(State(CRSContainer::IdNextMatch).first, true);
    window->NextMatch();
    EXPECT_EQ(m_pane->GetFocusedMatch(), Photo(2));
    Thumbs().SelectIndex(4);
    EXPECT_EQ(State(CRSContainer::IdNextMatch).first, false);
    // Called directly although the command is disabled here: the focus stays on photo 5 and does
    // not wrap round to the first match.
    window->NextMatch();
    EXPECT_EQ(m_pane->GetFocusedMatch(), Photo(5));
    window->PreviousMatch();
    EXPECT_EQ(m_pane->GetFocusedMatch(), Photo(4));
}

TEST_F(RSContainerCommandsTest, TheLayoutCarriesTheSortOrderModeAndPanelOfTheMatches) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Run(CRSContainer::IdToggleSortOrder));
    ASSERT_TRUE(Run(CRSContainer::IdThumbsOnly));
    // These three panel values, the order flag and the mode all differ in purpose but travel in
    // one workspace, so each is read back by its own field.
    Thumbs().SetPanelOptions(150, 1, 2);
    CTQWorkspace saved;
    m_pane->SaveLayout(saved);
    EXPECT_EQ(saved.m_nDisplayMode2, 2);
    EXPECT_EQ(saved.m_strSortPreset2, u"By name"_qs);
    EXPECT_FALSE(saved.m_bContentFlags[3]);
    EXPECT_EQ(saved.m_nPanelSize3, 150);
    EXPECT_EQ(saved.m_bPanelVisible3, 1);
    EXPECT_EQ(saved.m_nPanelValue3, 2);
    // Applying a default workspace first sets the order flag again. Only then does the second
    // ApplyLayout prove that the reversed order and mode 2 come from the saved one.
    CTQWorkspace other;
    m_pane->ApplyLayout(other);
    EXPECT_TRUE(Thumbs().GetKeepFlag());
    m_pane->ApplyLayout(saved);
    EXPECT_FALSE(Thumbs().GetKeepFlag());
    EXPECT_EQ(Thumbs().GetDisplayMode(), 2);
}

TEST_F(RSContainerCommandsTest, TheTemplateCommandsNeedAnIdleDatabaseAndWorkOnTheRecordsSelector) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    std::vector<const CTQSelector*> given;
    SResultPaneFactory::Get().SaveSelTemplate = [&](CTQWinEngine&, CTQSelector& selector, QWidget*) {
        // Keeps the address, not a copy, so that the check below can tell that the dialog edits
        // the selector inside the result record itself.
        given.push_back(&selector);
    };
    EXPECT_TRUE(State(CRSContainer::IdSaveTemplate).first);
    EXPECT_TRUE(State(CRSContainer::IdEditTemplate).first);
    ASSERT_TRUE(Run(CRSContainer::IdSaveTemplate));
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0], &m_document->FindResultEntry(int32_t(window->GetResultNumber()))->Selector);
    {
        // The three commands stay disabled while this object lives; the block ends its life before
        // the window is torn down.
        CIdleLock idle;
        EXPECT_FALSE(State(CRSContainer::IdSaveTemplate).first);
        EXPECT_FALSE(State(CRSContainer::IdEditTemplate).first);
        EXPECT_FALSE(State(CRSContainer::IdPersistentSet).first);
    }
}

// Tab arrives by two routes, as a key event on the pane and as a notification from the thumbnail
// window. Both must end in command 127 at the main window, hence two entries.
TEST_F(RSContainerCommandsTest, TabInThePaneAsksTheMainWindowToSwitchPanes) {
    CResultWnd* window = OpenWith(ThreeOriginals());
    ASSERT_NE(window, nullptr);
    CommandCatcher catcher;
    m_frame->installEventFilter(&catcher);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pane, &tab);
    KSWindowMessageEvent::Send(m_pane, CThumbWindow::Message(), CThumbWindow::NotifyTab, 0);
    // Runs while the filter is still installed, so that a command posted to the frame is caught
    // too.
    QCoreApplication::processEvents();
    m_frame->removeEventFilter(&catcher);
    EXPECT_EQ(catcher.commands, (std::vector<uint32_t>{127, 127}));
}

} // namespace
