/*
 * Drives the dialog that applies a splasher, a named code standing for a list of categories, to a
 * set of files. The tests store splashers in the engine, open the dialog on three files, type or
 * pick a code, and read the categories back to see which files they hold. Typing starts a
 * look-ahead timer that fills the label and switches the buttons; the tests fire it by hand where
 * its effect matters. Assigning and unassigning look at the code in the edit by themselves and do
 * not need the timer to have run. The last tests cover the dialog's placement and a very long
 * list.
 */
#include "GroupDialogFixture.h"
#include "MultiMonitor.h"
#include "TQWnd.h"
#include "dialogs/DlgApplySplasher.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using Splasher = CTQWinEngine::SGroupSplasher;

// Files "/photos/fileN.jpg" and four categories: a plain one, a system one, one sealed by
// hand and a data-driven one; splashers are stored through the engine.
class ApplySplasherTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        // The base SetUp may have failed with an ASSERT, which ends only that function, so the
        // engine is not used before this is checked.
        if (HasFatalFailure())
            return;
        m_files = AddFiles(3);
        m_plain = AddCategory(u"Plain"_qs);
        m_other = AddCategory(u"Other"_qs);
        m_system = AddCategory(u"System"_qs, {}, CTQGroup::GroupSystem);
        m_sealed = AddCategory(u"Sealed"_qs, {}, CTQGroup::GroupSealed);
        CTQGroup computed;
        computed.Name() = u"Computed"_qs;
        // The tag is what makes this category data-driven: its files come from the metadata field,
        // not from assignments.
        computed.FTITag() = u"Xmp.dc.subject"_qs;
        ASSERT_EQ(m_engine.AddGroup(computed), TQErr::Ok);
        m_computed = computed.Oid();
    }

    void Store(const std::vector<Splasher>& splashers) { m_engine.SetGroupSplashers(splashers); }
    void StoreTravelAndAlpha() {
        // Travel is stored before Alpha, so a sorted list differs from the stored order. The plain
        // category belongs to Travel alone and the other one to both, which lets a test tell from
        // the files held which splasher acted.
        Store({MakeSplasher(u"Travel"_qs, u"tr"_qs, {m_plain, m_other}), MakeSplasher(u"Alpha"_qs, u"ABC"_qs, {m_other})});
    }
    std::unique_ptr<CDlgApplySplasher> Open(QPoint position = {}) {
        auto dialog = std::make_unique<CDlgApplySplasher>(&m_engine, m_files, position);
        dialog->show();
        return dialog;
    }
    static void Type(CDlgApplySplasher& dialog, const QString& text) {
        QTest::keyClicks(dialog.SplasherBox().lineEdit(), text);
    }
    // Fires the look-ahead at once, so no test has to wait for its interval.
    static bool FireTimer(CDlgApplySplasher& dialog) { return GroupDialogTest::FireTimer(dialog, u"542"_qs); }
    // Sets a category's files directly, as a formula or an earlier assignment would.
    void Fill(uint32_t category) {
        CTQGroup group = Category(category);
        for (uint32_t file : m_files)
            group.Images().Set(file);
        // Writes the whole record back through the engine, past the dialog's rules, so system,
        // sealed and computed categories can be filled too.
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    }

    std::vector<uint32_t> m_files;
    uint32_t m_plain = 0;
    uint32_t m_other = 0;
    uint32_t m_system = 0;
    uint32_t m_sealed = 0;
    uint32_t m_computed = 0;
};

TEST_F(ApplySplasherTest, WithoutSplashersTheUserIsToldAndTheDialogCancels) {
    auto dialog = Open();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.startsWith(u"You have currently not defined any splashers."_qs));
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
}

TEST_F(ApplySplasherTest, OpensWithSortedEntriesNothingFoundAndTheButtonsOff) {
    StoreTravelAndAlpha();
    auto dialog = Open();
    QComboBox& box = dialog->SplasherBox();
    ASSERT_EQ(box.count(), 2);
    // Entries are shown as code and name in brackets, and ABC comes before tr although it was
    // stored second.
    EXPECT_EQ(box.itemText(0), u"ABC (Alpha)"_qs);
    EXPECT_EQ(box.itemText(1), u"tr (Travel)"_qs);
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_TRUE(dialog->FoundLabel().text().isEmpty());
    EXPECT_FALSE(dialog->AssignButton().isEnabled());
    EXPECT_FALSE(dialog->UnAssignButton().isEnabled());
    EXPECT_EQ(dialog->windowTitle(), u"Category Splasher"_qs);
    EXPECT_EQ(CTQWnd::GetDlgItem(dialog.get(), CDlgApplySplasher::IdFound), &dialog->FoundLabel());
    EXPECT_EQ(CTQWnd::GetDlgItem(dialog.get(), CDlgApplySplasher::IdSplashers), &box);
}

// The look-ahead forgives blanks, case and an unfinished code; the action needs the whole
// code in any case.
TEST_F(ApplySplasherTest, LookAheadNamesTheSplasherButAssignNeedsTheWholeCode) {
    StoreTravelAndAlpha();
    const struct {
        const char16_t* typed;
        const char16_t* found;
        bool assigns;
        // Says who must hold the files afterwards: 0 is nobody, 1 is Travel with both categories,
        // 2 is Alpha with the other category alone.
        uint32_t category;
    } cases[] = {
        {u"t", u"Travel", false, 0},   {u"TR", u"Travel", true, 1}, {u" tr ", u"Travel", false, 0},
        {u"abc", u"Alpha", true, 2},   {u"a", u"Alpha", false, 0},  {u"x", u"", false, 0},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        // The engine keeps the files from one case to the next, so both categories are emptied
        // first; otherwise a case that must assign nothing would find old files.
        for (uint32_t id : {m_plain, m_other}) {
            CTQGroup group = Category(id);
            group.Images() = CBitVector();
            ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        }
        auto dialog = Open();
        Type(*dialog, typed);
        ASSERT_TRUE(FireTimer(*dialog));
        const QString found = QString::fromUtf16(c.found);
        EXPECT_EQ(dialog->FoundLabel().text(), found);
        // The buttons follow the look-ahead, not the whole code: for "t" the button is on, yet
        // assigning only beeps.
        EXPECT_EQ(dialog->AssignButton().isEnabled(), !found.isEmpty());
        EXPECT_EQ(dialog->UnAssignButton().isEnabled(), !found.isEmpty());
        // The counter runs on over the cases, so the difference is compared.
        const int beeps = m_beeps;
        dialog->Assign();
        EXPECT_EQ(m_beeps, beeps + (c.assigns ? 0 : 1));
        EXPECT_EQ(Held(m_plain, m_files), c.category == 1 ? m_files.size() : 0u);
        // Both splashers contain this category, so any case that assigns fills it: "TR" fills both
        // categories, "abc" only this one, and " tr " neither, because its blanks spoil the whole
        // code.
        EXPECT_EQ(Held(m_other, m_files), c.category != 0 ? m_files.size() : 0u);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(ApplySplasherTest, EnterAssignsTwiceWithoutDoublesAndKeepsTheBoxOpen) {
    StoreTravelAndAlpha();
    auto dialog = Open();
    Type(*dialog, u"tr"_qs);
    QTest::keyClick(dialog->SplasherBox().lineEdit(), Qt::Key_Return);
    QTest::keyClick(dialog->SplasherBox().lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_beeps, 0);
    EXPECT_EQ(Category(m_plain).Images().Count(), uint32_t(m_files.size()));
    EXPECT_EQ(Category(m_other).Images().Count(), uint32_t(m_files.size()));
    // An editable combo box by default adds the typed text to its list on Return; the count of 2
    // shows that this does not happen here.
    EXPECT_EQ(dialog->SplasherBox().count(), 2);
}

// Neither action touches what the program computes; a sealed category refuses new files
// but gives them up.
TEST_F(ApplySplasherTest, AssignAndUnAssignSkipComputedCategoriesAndAssignSkipsSealed) {
    Store({MakeSplasher(u"All"_qs, u"all"_qs, {m_plain, m_system, m_sealed, m_computed})});
    const struct {
        bool assign;
        bool stays;
        size_t plain, system, sealed, computed;
    } cases[] = {
        {true, true, 3, 0, 0, 0},
        {false, false, 0, 3, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assign);
        if (!c.assign)
            for (uint32_t id : {m_plain, m_system, m_sealed, m_computed})
                Fill(id);
        auto dialog = Open();
        Type(*dialog, u"ALL"_qs);
        ASSERT_TRUE(FireTimer(*dialog));
        if (c.assign)
            dialog->Assign();
        else
            QTest::mouseClick(&dialog->UnAssignButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->isVisible(), c.stays);
        // A dialog still open has the result 0, which is also the value of Rejected, so the
        // visibility above is needed to tell the two apart.
        EXPECT_EQ(dialog->result(), c.stays ? 0 : int(QDialog::Accepted));
        EXPECT_EQ(Held(m_plain, m_files), c.plain);
        EXPECT_EQ(Held(m_system, m_files), c.system);
        EXPECT_EQ(Held(m_sealed, m_files), c.sealed);
        EXPECT_EQ(Held(m_computed, m_files), c.computed);
        EXPECT_TRUE(m_boxes.empty());
    }
}

TEST_F(ApplySplasherTest, ACategoryGoneSinceOpeningGivesOneMessageWhileTheOthersAreAssigned) {
    const uint32_t doomed = AddCategory(u"Doomed"_qs);
    // The doomed category stands in the middle, so files in the last one prove that the run went
    // on after the failure.
    Store({MakeSplasher(u"Travel"_qs, u"tr"_qs, {m_plain, doomed, m_other})});
    auto dialog = Open();
    ASSERT_EQ(m_engine.RemoveGroup(doomed), TQErr::Ok);
    Type(*dialog, u"tr"_qs);
    dialog->Assign();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_FALSE(m_boxes[0].text.isEmpty());
    EXPECT_EQ(Held(m_plain, m_files), m_files.size());
    EXPECT_EQ(Held(m_other, m_files), m_files.size());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(LogText().contains(u"DlgApplySplasher"_qs));
}

TEST_F(ApplySplasherTest, PickingAnEntryLeavesItsCodeInTheEditAndItsNameInTheLabel) {
    StoreTravelAndAlpha();
    auto dialog = Open();
    QComboBox& box = dialog->SplasherBox();
    box.setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt reserves for the user's
    // choice, so the signal is sent by hand.
    emit box.activated(1);
    // Until the timer runs, the label shows the picked code; the look-ahead then replaces it with
    // the name.
    EXPECT_EQ(dialog->FoundLabel().text(), u"tr"_qs);
    EXPECT_TRUE(dialog->AssignButton().isEnabled());
    QCoreApplication::processEvents();
    // Once pending events have run, the edit holds the bare code and not the entry's text "tr
    // (Travel)", so the action can find it as a whole code.
    EXPECT_EQ(box.currentText(), u"tr"_qs);
    ASSERT_TRUE(FireTimer(*dialog));
    EXPECT_EQ(dialog->FoundLabel().text(), u"Travel"_qs);
    dialog->Assign();
    EXPECT_EQ(m_beeps, 0);
    EXPECT_EQ(Held(m_plain, m_files), m_files.size());
}

TEST_F(ApplySplasherTest, TypingOverAPickedEntryActsOnTheTypedCode) {
    StoreTravelAndAlpha();
    auto dialog = Open();
    QComboBox& box = dialog->SplasherBox();
    box.setCurrentIndex(1);
    emit box.activated(1);
    QCoreApplication::processEvents();
    box.lineEdit()->clear();
    Type(*dialog, u"abc"_qs);
    dialog->Assign();
    // The plain category belongs only to Travel, so its being empty shows that the earlier pick no
    // longer counts.
    EXPECT_EQ(Held(m_plain, m_files), 0u);
    EXPECT_EQ(Held(m_other, m_files), m_files.size());
}

TEST_F(ApplySplasherTest, EscClosesAndTheLookAheadNeverFiresAfterwards) {
    StoreTravelAndAlpha();
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc);
        auto dialog = Open();
        Type(*dialog, u"tr"_qs);
        ASSERT_TRUE(dialog->LookAheadTimer().isActive());
        if (esc)
            QTest::keyClick(dialog->SplasherBox().lineEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(&dialog->CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
        EXPECT_FALSE(dialog->LookAheadTimer().isActive());
        // The label is still empty because the timer was stopped before it could fire.
        EXPECT_TRUE(dialog->FoundLabel().text().isEmpty());
    }
}

TEST_F(ApplySplasherTest, PushingIntoTheWorkAreaMovesEdgeByEdgeAndKeepsTheSize) {
    const CRect area{0, 40, 1000, 700};
    const struct {
        CRect placed;
        CRect pushed;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},   // inside
        {{900, 100, 1100, 200}, {800, 100, 1000, 200}}, // right edge over
        {{100, 600, 300, 700}, {100, 600, 300, 700}},   // bottom exactly on the edge
        {{100, 650, 300, 750}, {100, 600, 300, 700}},   // bottom over
        {{-50, 100, 150, 200}, {0, 100, 200, 200}},     // left of the area
        {{100, 10, 300, 110}, {100, 40, 300, 140}},     // under a task bar at the top
        {{900, 650, 1100, 750}, {800, 600, 1000, 700}}, // corner
        {{0, 0, 1200, 800}, {0, 40, 1200, 840}},        // larger than the area: top and left win
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed.left * 10000 + c.placed.top);
        // A right edge at 1100 is 100 past the area's 1000, so the left moves from 900 to 800. For
        // the oversized rectangle, right and bottom would ask for -200 and -100, but left and top
        // have the last word and give 0 and 40.
        EXPECT_EQ(CDlgApplySplasher::PushIntoWorkArea(c.placed, area), c.pushed);
    }
}

TEST_F(ApplySplasherTest, OpensAtTheMousePushedBelowATopTaskBar) {
    StoreTravelAndAlpha();
    // Replaces the screens for the whole program with one whose work area begins at y 40, and is
    // therefore reset at the end of the test. A mouse at y 10 gives a dialog at 40, one at 200
    // stays.
    CMultiMonitor::SetScreenSource([] {
        return std::vector<SMonitorScreen>{{u"one"_qs, QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)}};
    });
    const struct {
        QPoint mouse;
        QPoint expected;
    } cases[] = {{{300, 10}, {300, 40}}, {{300, 200}, {300, 200}}};
    for (const auto& c : cases) {
        auto dialog = Open(c.mouse);
        EXPECT_EQ(dialog->frameGeometry().topLeft(), c.expected);
    }
    CMultiMonitor::SetScreenSource({});
}

// Wild lists as persistent data may hold them: empty, doubled and very long names and codes.
TEST_F(ApplySplasherTest, TenThousandSplashersWithEmptyAndDoubledFieldsOpenAndLookAhead) {
    std::vector<Splasher> splashers;
    const QString longCode(1000, u'k');
    for (int n = 0; n < 10000; ++n) {
        // Every third splasher has neither name nor code, and the others repeat: 4 and 154 both
        // give "s4". The last one, 9999, is divisible by 3, so its name is empty while its code is
        // 1000 letters long.
        const QString text = n % 3 == 0 ? QString() : u"s%1"_qs.arg(n % 50);
        splashers.push_back(MakeSplasher(text, n == 9999 ? longCode : text, {m_plain}));
    }
    Store(splashers);
    auto dialog = Open();
    EXPECT_EQ(dialog->SplasherBox().count(), 10000);
    Type(*dialog, longCode.left(999));
    ASSERT_TRUE(FireTimer(*dialog));
    // The splasher found has no name, so the button must depend on the match and not on a text in
    // the label.
    EXPECT_TRUE(dialog->AssignButton().isEnabled());
    dialog->Assign();
    // With 999 of the 1000 letters the look-ahead matches, but the code is not whole, so assigning
    // beeps. The one letter typed next completes it, and the count stays at 1.
    EXPECT_EQ(m_beeps, 1);
    Type(*dialog, u"k"_qs);
    dialog->Assign();
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(Held(m_plain, m_files), m_files.size());
}

} // namespace
