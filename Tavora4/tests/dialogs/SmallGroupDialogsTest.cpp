/*
 * Drives four small category dialogs with simulated clicks and keys over the engine of
 * GroupDialogTest: the choice of an operation, the naming of a new category, the picker and the
 * search by name. The tests prepare stored settings or categories first, then show a dialog, act
 * on it and check its controls, its result and the value it returns. Two derived fixtures add the
 * category trees that the picker and search tests need. Search delays are skipped by firing the
 * dialog's timer by hand.
 */
#include "GroupDialogFixture.h"

#include "TQWnd.h"
#include "dialogs/DlgFindGroup.h"
#include "dialogs/DlgGroupAsignmentNew.h"
#include "dialogs/DlgGroupMoveCopy.h"
#include "dialogs/DlgGroupSel.h"

#include <QSet>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using SmallGroupDialogsTest = GroupDialogTest;

// Bit i of the mask allows option i. The search starts at the stored index and wraps after 4: mask
// 0x06 with 3 stored tries 3, 4, 0 and stops at 1. A stored value out of range, such as 7 or -1,
// starts at 4, so mask 0x0F with 7 wraps to 0. With no option allowed, 0 is checked though
// disabled.
TEST_F(SmallGroupDialogsTest, CategoryOperationOpensOnTheFirstAllowedOptionFromTheStoredOne) {
    const struct {
        uint32_t mask;
        int stored;
        int opens;
    } cases[] = {
        {0x07, 3, 0}, {0x1E, 3, 3}, {0x1F, 3, 3}, {0x1F, 7, 4}, {0x1F, -1, 4},
        {0x0F, 7, 0}, {0x1C, 0, 2}, {0x10, 1, 4}, {0x06, 3, 1}, {0x00, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " stored " << c.stored);
        // The stored option has to be written before the dialog exists, as the dialog opens on it.
        CTQProfile::WriteInt(u"Settings"_qs, u"GMCLastOption"_qs, c.stored);
        CDlgGroupMoveCopy dialog(c.mask);
        dialog.show();
        EXPECT_EQ(dialog.GetOptionIndex(), c.opens);
        EXPECT_TRUE(dialog.Option(c.opens).isChecked());
        for (int i = 0; i < CDlgGroupMoveCopy::OptionCount; ++i)
            EXPECT_EQ(dialog.Option(i).isEnabled(), bool(c.mask & (1u << i))) << i;
        // The options have consecutive control ids, so option 2 is control 1061.
        EXPECT_EQ(CTQWnd::GetDlgItem(&dialog, 1059u + uint32_t(c.opens)), &dialog.Option(c.opens));
    }
}

TEST_F(SmallGroupDialogsTest, CategoryOperationOkReturnsTheBitAndKeepsTheIndex) {
    CDlgGroupMoveCopy dialog(0x1F);
    dialog.show();
    // The click goes near the left edge, onto the round indicator, because a radio button ignores
    // clicks beside its label.
    QTest::mouseClick(&dialog.Option(2), Qt::LeftButton, {}, QPoint(6, dialog.Option(2).height() / 2));
    QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, 1)), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetOperation(), CDlgGroupMoveCopy::OpMove);
    // The profile keeps the index 2 and not the operation; the default of -1 would show that
    // nothing was stored.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"GMCLastOption"_qs, -1), 2);
    EXPECT_EQ(dialog.windowTitle(), u"Category Operation"_qs);
}

// A name is refused when it is empty, contains a dot, is a lone bar or equals a sibling's name.
// The comparison respects case and blanks, so "holiday" and "Holiday " pass beside "Holiday".
// Beach exists under Holiday and is refused there, but is free at the top level.
TEST_F(SmallGroupDialogsTest, AddCategoryEnablesOkOnlyForANameTheEngineAccepts) {
    const uint32_t holiday = AddCategory(u"Holiday"_qs);
    AddCategory(u"Beach"_qs, {}, 0, holiday);
    const struct {
        const char16_t* name;
        uint32_t parent;
        bool ok;
    } cases[] = {{u"", 0, false},         {u".", 0, false},          {u"|", 0, false},
                 {u"a.b", 0, false},      {u"Holiday", 0, false},    {u"holiday", 0, true},
                 {u"Beach", holiday, false}, {u"Beach", 0, true},    {u"   ", 0, true},
                 {u"Holiday ", 0, true}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        CDlgGroupAsignmentNew dialog;
        // The members are the dialog's input and are set before show, which puts the name into the
        // edit and decides on the OK button.
        dialog.m_pEngine = &m_engine;
        dialog.m_nParent = c.parent;
        dialog.m_strName = name;
        dialog.show();
        EXPECT_EQ(dialog.NameEdit().text(), name);
        EXPECT_EQ(dialog.OkButton().isEnabled(), c.ok);
        // Typed again, the same rule.
        dialog.NameEdit().clear();
        EXPECT_FALSE(dialog.OkButton().isEnabled());
        QTest::keyClicks(&dialog.NameEdit(), name);
        EXPECT_EQ(dialog.OkButton().isEnabled(), c.ok);
        // A disabled button ignores the click, and a dialog that was never closed has the result
        // 0, which equals Rejected.
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), c.ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (c.ok) {
            EXPECT_EQ(dialog.m_strName, name);
        }
    }
}

// Categories A (with A1 and A2) and B; the picker opens on a rectangle at (200, 150).
class GroupPickerTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so its failure
        // has to be checked here.
        if (HasFatalFailure())
            return;
        m_a = AddCategory(u"A"_qs);
        m_a1 = AddCategory(u"A1"_qs, {}, 0, m_a);
        m_a2 = AddCategory(u"A2"_qs, {}, 0, m_a);
        m_b = AddCategory(u"B"_qs);
        // The window is large enough to lie behind the whole picker, which reaches from (200, 150)
        // to about (380, 390).
        m_behind.setGeometry(0, 0, 600, 500);
        m_behind.show();
    }
    QWidget m_behind;
    uint32_t m_a = 0, m_a1 = 0, m_a2 = 0, m_b = 0;
    const QRect m_rect{200, 150, 180, 240};
};

TEST_F(GroupPickerTest, OpensOnTheRectangleWithThePreselectionAndPicksWithTheNextKey) {
    CDlgGroupSel picker(m_rect, &m_engine, m_a1, &m_behind, false);
    picker.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // The preselection did not close it.
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.IsInitialising());
    EXPECT_EQ(picker.geometry(), m_rect);
    EXPECT_EQ(picker.Tree().geometry(), picker.rect());
    EXPECT_EQ(picker.Tree().GetSelectedKey(), m_a1);
    EXPECT_EQ(CTQWnd::GetDlgItem(&picker, 1076), &picker.Tree());
    // A2 follows A1 in the tree, so one key press moves the selection there, and that alone closes
    // the picker.
    QTest::keyClick(&picker.Tree(), Qt::Key_Down);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), IDOK);
    EXPECT_EQ(picker.GetSelectedGroup(), m_a2);
}

TEST_F(GroupPickerTest, TheRootItemIsPickedByItsKeyAndEscapeKeepsThePreselection) {
    {
        // The last argument adds the root item above the categories. The block destroys this
        // picker before the second one opens.
        CDlgGroupSel picker(m_rect, &m_engine, m_b, &m_behind, true);
        picker.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QTreeWidgetItem* const root = picker.Tree().topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->isExpanded());
        QTest::mouseClick(picker.Tree().viewport(), Qt::LeftButton, {}, picker.Tree().visualItemRect(root).center());
        EXPECT_EQ(picker.result(), IDOK);
        EXPECT_EQ(picker.GetSelectedGroup(), CCheckTreeCtrl::RootCategory);
    }
    CDlgGroupSel picker(m_rect, &m_engine, m_b, &m_behind, true);
    picker.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker.Tree(), Qt::Key_Escape);
    EXPECT_EQ(picker.result(), IDCANCEL);
    // Cancelling leaves the preselected category as the selected one, so a caller has to look at
    // the result to tell the two apart.
    EXPECT_EQ(picker.GetSelectedGroup(), m_b);
}

TEST_F(GroupPickerTest, WithoutCategoriesToReadThePickerEndsAtOnce) {
    CDlgGroupSel picker(m_rect, nullptr, m_a, &m_behind, false);
    // A picker left open would end with 99.
    QTimer::singleShot(2000, &picker, [&] { picker.done(99); });
    // exec() runs its own event loop and would block the test if the picker stayed open; the timer
    // above ends it after two seconds with a result that fails here.
    EXPECT_EQ(picker.exec(), IDCANCEL);
    EXPECT_EQ(picker.GetSelectedGroup(), m_a);
}

// "Cats" with a description, "Dogs" whose description mentions cats, "Scatter".
class FindGroupTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        m_cats = AddCategory(u"Cats"_qs);
        m_dogs = AddCategory(u"Dogs"_qs);
        // The category is read, changed and written back whole, so its other data stay as they
        // were.
        CTQGroup dogs = Category(m_dogs);
        dogs.Description() = u"  not cats at all "_qs;
        ASSERT_EQ(m_engine.SetGroup(dogs), TQErr::Ok);
        m_scatter = AddCategory(u"Scatter"_qs, {}, 0, m_dogs);
    }
    static QStringList Entries(CDlgFindGroup& dialog) {
        QStringList entries;
        for (int i = 0; i < dialog.Matches().count(); ++i)
            entries << dialog.Matches().item(i)->text();
        return entries;
    }
    uint32_t m_cats = 0, m_dogs = 0, m_scatter = 0;
};

TEST_F(FindGroupTest, ListsNameMatchesAndDescriptionMatchesOnlyWhenAsked) {
    // The blanks around the text are ignored, and so is case. "cat" is also found inside Scatter,
    // while Dogs has it in its description only and is missing until the box is checked.
    CDlgFindGroup dialog(&m_engine, u" cat "_qs);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Find Category"_qs);
    EXPECT_EQ(Entries(dialog), (QStringList{u"Cats (Cats)"_qs, u"Scatter (Dogs.Scatter)"_qs}));
    QTest::mouseClick(&dialog.DescriptionsBox(), Qt::LeftButton, {}, QPoint(6, dialog.DescriptionsBox().height() / 2));
    // The box also searches through the timer but with no delay, so the timer still has to fire
    // before the list changes.
    EXPECT_EQ(dialog.SearchTimer().interval(), 0);
    ASSERT_TRUE(FireTimer(dialog, dialog.SearchTimer().objectName()));
    // The built-in categories' descriptions may match as well; each entry comes once.
    const QStringList described = Entries(dialog);
    EXPECT_EQ(described.count(u"Dogs (Dogs)"_qs), 1);
    EXPECT_EQ(described.count(u"Cats (Cats)"_qs), 1);
    EXPECT_EQ(described.count(u"Scatter (Dogs.Scatter)"_qs), 1);
    EXPECT_EQ(QSet<QString>(described.begin(), described.end()).size(), described.size());
    // Typing waits for the keyboard to rest: nothing is searched until the timer runs out.
    // The timer is fired here rather than waited for, so a loaded machine cannot fail it.
    dialog.TextEdit().clear();
    QTest::keyClicks(&dialog.TextEdit(), u"dog"_qs);
    EXPECT_EQ(dialog.SearchTimer().interval(), 500);
    // The old entries stay until the timer fires.
    EXPECT_EQ(Entries(dialog), described);
    ASSERT_TRUE(FireTimer(dialog, dialog.SearchTimer().objectName()));
    // Scatter is not listed although its path Dogs.Scatter contains the text, so the path itself
    // is not searched.
    EXPECT_EQ(Entries(dialog), (QStringList{u"Dogs (Dogs)"_qs}));
}

TEST_F(FindGroupTest, GotoIsEnabledWithASelectedEntryAndReturnsItsCategory) {
    CDlgFindGroup dialog(&m_engine, u"cats"_qs);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseMove(&dialog.TextEdit());
    // The End key gives the dialog an input event without changing the text, after which the state
    // of the button is checked.
    QTest::keyClick(&dialog.TextEdit(), Qt::Key_End);
    EXPECT_FALSE(dialog.GotoButton().isEnabled());
    QListWidgetItem* const entry = dialog.Matches().item(0);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(dialog.Matches().viewport(), Qt::LeftButton, {}, dialog.Matches().visualItemRect(entry).center());
    QTest::keyClick(&dialog.TextEdit(), Qt::Key_End);
    EXPECT_TRUE(dialog.GotoButton().isEnabled());
    // A double click on an entry accepts the dialog without the button.
    QTest::mouseDClick(dialog.Matches().viewport(), Qt::LeftButton, {}, dialog.Matches().visualItemRect(entry).center());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetFoundGroup(), m_cats);
}

TEST_F(FindGroupTest, AnEmptyOrBlankTextListsNothing) {
    for (const QString& text : {QString(), u"   "_qs}) {
        CDlgFindGroup dialog(&m_engine, text);
        dialog.show();
        // Searching directly spares the wait for the timer. With no entry to select, the found
        // category is 0.
        dialog.Search();
        EXPECT_EQ(dialog.Matches().count(), 0);
        dialog.accept();
        EXPECT_EQ(dialog.GetFoundGroup(), 0u);
    }
}

// Long category paths can be scrolled into view: the list scrolls sideways over 1000
// pixels whatever its names measure, and its lines move with the scroll bar.
TEST_F(FindGroupTest, TheListScrollsSidewaysOverAThousandPixels) {
    CDlgFindGroup dialog(&m_engine, u"cats"_qs);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CExtentListWidget& list = dialog.Matches();
    QScrollBar* bar = list.horizontalScrollBar();
    const int viewport = list.viewport()->width();
    // A wider viewport would leave nothing to scroll. At 300 pixels the bar goes up to 700, and an
    // entry that began at 0 ends at -700.
    ASSERT_LT(viewport, 1000);
    EXPECT_EQ(bar->maximum(), 1000 - viewport);
    QListWidgetItem* const entry = list.item(0);
    ASSERT_NE(entry, nullptr);
    const int left = list.visualItemRect(entry).left();
    bar->setValue(bar->maximum());
    EXPECT_EQ(list.visualItemRect(entry).left(), left - (1000 - viewport));
    // A new search keeps the room.
    dialog.Search();
    EXPECT_EQ(bar->maximum(), 1000 - viewport);
}

} // namespace
