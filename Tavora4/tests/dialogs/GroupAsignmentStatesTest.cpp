/*
 * Drives the category assignment dialog over a real engine database and checks three things
 * against each other: the boxes the tree shows, the controls that are enabled, and the files the
 * stored categories hold. In deferred mode a click collects a toggle, which ApplyChanges or the
 * Assign button then writes; in immediate mode the click itself writes. States are therefore read
 * before and after a write, so a box that disagrees with the database fails the test. Refusals
 * show up as beeps counted by the fixture.
 */
#include "GroupAsignmentFixture.h"

#include "TQEngineNotification.h"
#include "TQWnd.h"

#include <QImage>

namespace {

TEST_F(GroupAsignmentTest, OpeningShowsTheCountAndEachCategorysStateForTheFiles) {
    auto dialog = Open(false);
    EXPECT_EQ(dialog->CountText().text(), u"3 image(s) selected"_qs);
    EXPECT_EQ(dialog->windowTitle(), u" Category Assignments"_qs);
    // The state compares what a category holds with the three selected files: holding them all
    // gives a checked, bold entry, holding some gives a partial one, holding none an unchecked
    // one. "Sealed" holds one of the three, so it is partial and not bold.
    const struct {
        const char16_t* name;
        int32_t state;
        bool bold;
    } cases[] = {{u"All three", CTS_CHECKED, true}, {u"Two", CTS_PARTIAL, false},
                 {u"None", CTS_UNCHECKED, false}, {u"Sealed", CTS_PARTIAL, false},
                 {u"System", CTS_UNCHECKED, false}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(State(*dialog, name), c.state);
        EXPECT_EQ(Item(*dialog, name)->font(0).bold(), c.bold);
    }
    // The root item takes no check and is open.
    QTreeWidgetItem* const root = dialog->Tree().topLevelItem(0);
    EXPECT_EQ(dialog->Tree().GetCheckState(root), CTS_FIXED);
    EXPECT_TRUE(root->isExpanded());
    // The controls carry their ids.
    for (uint32_t id : {1008u, 1306u, 1056u, 8186u, 1317u, 1061u, 906u, 3461u})
        EXPECT_NE(CTQWnd::GetDlgItem(dialog.get(), id), nullptr) << id;
}

TEST_F(GroupAsignmentTest, TheFileListDecidesCountAndWhetherTheDialogIsUsable) {
    auto dialog = Open(false);
    // The rounds share one dialog, and the empty list comes between two filled ones, so the last
    // round also proves that the disabling is undone.
    const struct {
        std::vector<uint32_t> files;
        QString count;
        bool usable;
    } cases[] = {{{m_files[2]}, u"1 image(s) selected"_qs, true},
                 {{}, u"0 image(s) selected"_qs, false},
                 {m_files, u"3 image(s) selected"_qs, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count.toStdString());
        // The round with no files hides the dialog, so it is shown again before the next list is
        // set.
        dialog->show();
        // Assign also depends on the selection. With a real category selected, the file list alone
        // decides its state here.
        Select(*dialog, u"Two"_qs);
        dialog->SetSelectedFiles(c.files);
        EXPECT_EQ(dialog->CountText().text(), c.count);
        EXPECT_EQ(dialog->Tree().isEnabled(), c.usable);
        EXPECT_EQ(dialog->TextEdit().isEnabled(), c.usable);
        EXPECT_EQ(dialog->AssignButton().isEnabled(), c.usable);
        EXPECT_EQ(dialog->isVisible(), c.usable);
    }
    // One file of "Two" that is not in it.
    dialog->SetSelectedFiles({m_files[2]});
    // The full list was set last and left "Two" partial. Against the new list it holds 0 of 1
    // file, so the state must be worked out again.
    EXPECT_EQ(State(*dialog, u"Two"_qs), CTS_UNCHECKED);
}

TEST_F(GroupAsignmentTest, AssignIsForDeferredModeWithARealCategorySelected) {
    auto dialog = Open(false);
    dialog->Tree().setCurrentItem(dialog->Tree().topLevelItem(0));
    EXPECT_FALSE(dialog->AssignButton().isEnabled());
    Select(*dialog, u"None"_qs);
    EXPECT_TRUE(dialog->AssignButton().isEnabled());
    dialog->SetImmediateMode(true);
    EXPECT_FALSE(dialog->AssignButton().isEnabled());
    // isHidden reads the button's own flag, which does not depend on whether the dialog itself is
    // on screen.
    EXPECT_TRUE(dialog->AssignButton().isHidden());
    dialog->SetImmediateMode(false);
    // "None" is still selected, so going back to deferred mode must enable the button without a
    // new selection.
    EXPECT_TRUE(dialog->AssignButton().isEnabled());
    EXPECT_FALSE(dialog->AssignButton().isHidden());
    // A read-only dialog keeps it off whatever is selected.
    dialog->SetReadOnly(true);
    EXPECT_FALSE(dialog->AssignButton().isEnabled());
    // Moving the selection away and back makes it change while the dialog is read-only; that
    // change must not enable the button.
    dialog->Tree().setCurrentItem(dialog->Tree().topLevelItem(0));
    Select(*dialog, u"None"_qs);
    EXPECT_FALSE(dialog->AssignButton().isEnabled());
    dialog->SetReadOnly(false);
    EXPECT_TRUE(dialog->AssignButton().isEnabled());
}

TEST_F(GroupAsignmentTest, AMixedCategoryGoesCheckedThenUncheckedAndIsAppliedSo) {
    // Deferred: each apply writes what the box shows; immediate: each click writes.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        auto dialog = Open(immediate);
        // "Two" starts partial. The first click fills it with all 3 files, the second empties it,
        // the third fills it again, so clicking does not lead back to the mixed state.
        const struct {
            int32_t state;
            size_t held;
        } steps[] = {{CTS_CHECKED, 3}, {CTS_UNCHECKED, 0}, {CTS_CHECKED, 3}};
        for (const auto& step : steps) {
            Click(*dialog, u"Two"_qs);
            EXPECT_EQ(State(*dialog, u"Two"_qs), step.state);
            if (!immediate)
                dialog->ApplyChanges();
            EXPECT_EQ(Held(m_two, m_files), step.held);
            // Read a second time because the write may refresh the tree; the box must still show
            // what was applied.
            EXPECT_EQ(State(*dialog, u"Two"_qs), step.state);
        }
        // The mixed "Sealed" was never clicked and keeps its file.
        EXPECT_EQ(Held(m_sealed, m_files), 1u);
        EXPECT_EQ(m_beeps, 0);
        // The last step left "Two" with all three files. Taking the third one out makes it mixed
        // again, as the next round needs, since both rounds use the same database.
        ASSERT_EQ(m_engine.SetGroup([&] {
                      CTQGroup two = Category(m_two);
                      two.RemoveImage(m_files[2]);
                      return two;
                  }()),
                  TQErr::Ok);
    }
}

TEST_F(GroupAsignmentTest, ADeferredApplyTellsTheOwnerAndClearsTheCollectedToggles) {
    auto dialog = Open(false);
    Click(*dialog, u"None"_qs);
    EXPECT_TRUE(dialog->IsPending());
    EXPECT_TRUE(dialog->ChangedCategories().Test(m_none));
    EXPECT_TRUE(m_owner.received.empty());
    // Clicks the button instead of calling ApplyChanges, so its connection is tested too.
    QTest::mouseClick(&dialog->AssignButton(), Qt::LeftButton);
    EXPECT_EQ(Held(m_none, m_files), 3u);
    EXPECT_FALSE(dialog->IsPending());
    EXPECT_EQ(dialog->ChangedCategories().Count(), 0u);
    EXPECT_TRUE(dialog->IsReady());
    EXPECT_FALSE(dialog->IsBusy());
    // The whole list is compared, so a second message to the owner would fail as well as a wrong
    // parameter.
    EXPECT_EQ(m_owner.received, (std::vector<std::pair<uintptr_t, intptr_t>>{{1, 1}}));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(GroupAsignmentTest, SealedAndSystemCategoriesRefuseEveryToggleWithABeep) {
    struct Case {
        bool immediate;
        const char16_t* name;
        bool bySpace;
    };
    const Case cases[] = {{false, u"Sealed", false}, {false, u"Sealed", true}, {false, u"System", false},
                          {false, u"System", true},  {true, u"Sealed", false}, {true, u"Sealed", true},
                          {true, u"System", false},  {true, u"System", true}};
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString() + (c.immediate ? " immediate" : " deferred") +
                     (c.bySpace ? " space" : " click"));
        auto dialog = Open(c.immediate);
        const int32_t before = State(*dialog, name);
        // The counter runs on through the eight cases, so each one compares with its own starting
        // value.
        const int beeps = m_beeps;
        Toggle(*dialog, name, c.bySpace);
        EXPECT_EQ(m_beeps, beeps + 1);
        EXPECT_EQ(State(*dialog, name), before);
        EXPECT_FALSE(dialog->IsPending());
        // If the refused toggle had been collected after all, this would write it and change the
        // counts below.
        dialog->ApplyChanges();
        EXPECT_EQ(Held(m_sealed, m_files), 1u);
        EXPECT_EQ(Held(m_system, m_files), 0u);
    }
}

TEST_F(GroupAsignmentTest, AFormulaWithUnassignedRefusesOnlyImmediateToggles) {
    CTQGroup formula = Category(m_none);
    ASSERT_EQ(formula.SetExpression(&m_engine.Catalog(), u"\"@unASSIGNED\""_qs).Code, TQErr::Ok);
    ASSERT_EQ(m_engine.SetGroup(formula), TQErr::Ok);
    // Makes sure the stored category really has the formula; without it the refusal below would
    // prove nothing.
    ASSERT_TRUE(Category(m_none).Expression(&m_engine.Catalog()).contains(u"@unassigned"_qs, Qt::CaseInsensitive));
    {
        // The block ends the immediate dialog before the deferred one opens on the same
        // categories.
        auto dialog = Open(true);
        Click(*dialog, u"None"_qs);
        EXPECT_EQ(m_beeps, 1);
        EXPECT_EQ(State(*dialog, u"None"_qs), CTS_UNCHECKED);
        EXPECT_EQ(Held(m_none, m_files), 0u);
    }
    auto dialog = Open(false);
    Click(*dialog, u"None"_qs);
    EXPECT_EQ(State(*dialog, u"None"_qs), CTS_CHECKED);
    dialog->ApplyChanges();
    EXPECT_EQ(Held(m_none, m_files), 3u);
    // Still the one beep from the immediate dialog: the deferred toggle and its apply added none.
    EXPECT_EQ(m_beeps, 1);
}

TEST_F(GroupAsignmentTest, AnExclusiveAssignmentUpdatesTheOtherBoxesAfterTheWrite) {
    const uint32_t only = AddCategory(u"Only here"_qs, {}, CTQGroup::GroupExclusive);
    auto dialog = Open(true);
    ASSERT_EQ(State(*dialog, u"All three"_qs), CTS_CHECKED);
    Click(*dialog, u"Only here"_qs);
    EXPECT_EQ(Held(only, m_files), 3u);
    EXPECT_EQ(State(*dialog, u"Only here"_qs), CTS_CHECKED);
    // These two boxes were not clicked. They change because the exclusive assignment took the
    // files out of their categories, so the tree has to be refreshed from the engine after the
    // write.
    EXPECT_EQ(State(*dialog, u"All three"_qs), CTS_UNCHECKED);
    EXPECT_EQ(State(*dialog, u"Two"_qs), CTS_UNCHECKED);
}

TEST_F(GroupAsignmentTest, TheSizeGripIsDrawnInTheBottomRightCornerInThePalettesShadow) {
    auto dialog = Open(false);
    QPalette palette = dialog->palette();
    // Three unlike colours let a single pixel tell which palette role painted it. Going up from
    // the corner along the right edge, the test expects Button at 0, Dark at 1 and Light at 3
    // pixels.
    palette.setColor(QPalette::Dark, QColor(200, 0, 0));
    palette.setColor(QPalette::Light, QColor(0, 0, 200));
    palette.setColor(QPalette::Button, QColor(0, 200, 0));
    dialog->setPalette(palette);
    const QImage shown = dialog->grab().toImage();
    const QPoint corner(shown.width() - 1, shown.height() - 1);
    EXPECT_EQ(QColor(shown.pixel(corner)), QColor(0, 200, 0));
    EXPECT_EQ(QColor(shown.pixel(corner - QPoint(0, 1))), QColor(200, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(corner - QPoint(0, 3))), QColor(0, 0, 200));
    // The grip sits in the corner only.
    EXPECT_NE(QColor(shown.pixel(corner - QPoint(20, 1))), QColor(200, 0, 0));
}

TEST_F(GroupAsignmentTest, TheDialogNeverShrinksBelowTenByFifty) {
    auto dialog = Open(false);
    EXPECT_EQ(dialog->minimumSize(), QSize(10, 50));
}

} // namespace
