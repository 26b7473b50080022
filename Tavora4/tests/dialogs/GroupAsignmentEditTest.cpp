/*
 * Drives the assignment dialog's text box, which both proposes the name of a new category and
 * searches the tree, and then checks where the dialog opens on screen. The editing tests open a
 * deferred dialog, act through real key and mouse events, and compare the tree, the engine's
 * categories and the fixture's beep and message box records. The placement tests set a main window
 * and a monitor of known size before opening the dialog, because its rectangle is worked out from
 * them when nothing usable is stored.
 */
#include "GroupAsignmentFixture.h"

#include "MultiMonitor.h"
#include "TQGUIMessages.h"
#include "WindowPlacement.h"
#include "res/Tavora4Strings.h"

namespace {

// Answers the name dialog with a name typed into it, then OK.
std::function<int(CDlgGroupAsignmentNew&)> TypeName(const QString& name) {
    // The name is captured by value, so the returned function may outlive the caller's string. The
    // result is read after the click and tells the assignment dialog how the name dialog ended.
    return [name](CDlgGroupAsignmentNew& dialog) {
        dialog.show();
        dialog.NameEdit().setText(name);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        return dialog.result();
    };
}

TEST_F(GroupAsignmentTest, NewMakesACategoryBelowTheSelectedItem) {
    const uint32_t holiday = AddCategory(u"Holiday"_qs);
    struct Case {
        const char16_t* selected; // null: the root item
        const char16_t* typed;
        uint32_t parent;
    };
    // Categories made in one round stay for the next, so the last case adds "holiday" at the root
    // beside "Holiday": sibling names that differ only in case are both accepted. A sealed
    // category may be a parent too.
    const Case cases[] = {{nullptr, u"Top", 0}, {u"Holiday", u"Beach", holiday}, {u"Sealed", u"Inside", m_sealed},
                          {nullptr, u"holiday", 0}};
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.typed);
        SCOPED_TRACE(name.toStdString());
        auto dialog = Open(false);
        if (c.selected)
            Select(*dialog, QString::fromUtf16(c.selected));
        else
            dialog->Tree().setCurrentItem(dialog->Tree().topLevelItem(0));
        // The surrounding blanks must be gone from the name proposed below.
        dialog->TextEdit().setText(u"  proposed  "_qs);
        QString proposed;
        // The proposal is copied before TypeName overwrites the edit field; otherwise only the
        // typed name could be seen.
        dialog->nameDialog = [&](CDlgGroupAsignmentNew& names) {
            proposed = names.m_strName;
            return TypeName(name)(names);
        };
        // Enter runs "&New" and leaves the dialog open.
        QTest::keyClick(&dialog->TextEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(proposed, u"proposed"_qs);
        QTreeWidgetItem* const item = Item(*dialog, name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(dialog->Tree().currentItem(), item);
        const uint32_t id = dialog->Tree().GetItemKey(item);
        EXPECT_EQ(Category(id).Parent(), c.parent);
        // The text is used up by a successful creation, so the next Enter does not propose it
        // again.
        EXPECT_TRUE(dialog->TextEdit().text().isEmpty());
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_TRUE(dialog->IsReady());
    }
}

TEST_F(GroupAsignmentTest, NewRefusesSystemParentsAndNamesThatTrimToNothingOrASibling) {
    AddCategory(u"Holiday"_qs);
    std::vector<uint32_t> before;
    ASSERT_EQ(m_engine.GetGroups(before), TQErr::Ok);
    struct Case {
        const char16_t* selected;
        const char16_t* typed;
        int beeps;
        bool invalidMessage;
    };
    // A system parent is refused with a beep before the name dialog is opened. The two bad names
    // get as far as that dialog and bring up a message box instead: blanks trim to an empty name,
    // and "Holiday " trims to the existing sibling "Holiday".
    const Case cases[] = {{u"System", u"Child", 1, false}, {nullptr, u"   ", 0, true}, {nullptr, u"Holiday ", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        m_boxes.clear();
        // The beep counter runs on through all cases, so each case compares against its own
        // starting value.
        const int beeps = m_beeps;
        auto dialog = Open(false);
        if (c.selected)
            Select(*dialog, QString::fromUtf16(c.selected));
        else
            dialog->Tree().setCurrentItem(dialog->Tree().topLevelItem(0));
        dialog->nameDialog = TypeName(QString::fromUtf16(c.typed));
        QTest::mouseClick(&dialog->NewButton(), Qt::LeftButton);
        EXPECT_EQ(m_beeps - beeps, c.beeps);
        EXPECT_EQ(dialog->nameDialogs, c.beeps ? 0 : 1);
        ASSERT_EQ(m_boxes.size(), c.invalidMessage ? 1u : 0u);
        if (c.invalidMessage) {
            EXPECT_EQ(m_boxes[0].text, LoadTavora4String(10002));
            EXPECT_EQ(m_boxes[0].helpId, 10002u);
        }
        std::vector<uint32_t> after;
        ASSERT_EQ(m_engine.GetGroups(after), TQErr::Ok);
        EXPECT_EQ(after.size(), before.size());
    }
}

TEST_F(GroupAsignmentTest, FindSelectsTheNextItemContainingTheTextAndWrapsOnce) {
    AddCategory(u"Another two"_qs);
    auto dialog = Open(false);
    struct Step {
        const char16_t* typed; // null: press "Ne&xt"
        const char16_t* selected;
        int beeps;
    };
    // The search starts after the current item and ignores case. From "All three" it finds
    // "Another two", then "Two", then wraps back to "Another two". "three" wraps to "All three";
    // pressing the button again finds no other match, so the selection stays and the dialog beeps.
    const Step steps[] = {{u"tWo", u"Another two", 0}, {nullptr, u"Two", 0}, {nullptr, u"Another two", 0},
                          {u"three", u"All three", 0}, {nullptr, u"All three", 1}};
    int beeps = 0;
    Select(*dialog, u"All three"_qs);
    for (const Step& step : steps) {
        SCOPED_TRACE(QString::fromUtf16(step.selected).toStdString());
        if (step.typed) {
            dialog->TextEdit().clear();
            QTest::keyClicks(&dialog->TextEdit(), QString::fromUtf16(step.typed));
            // Typing waits 500 ms so that a search does not run for each letter, while the button
            // asks for one with no delay. Both go through the same timer, which is why one
            // FireTimer call serves both kinds of step.
            EXPECT_EQ(dialog->RequestTimer().interval(), 500);
        } else {
            QTest::mouseClick(&dialog->NextButton(), Qt::LeftButton);
            EXPECT_EQ(dialog->RequestTimer().interval(), 0);
        }
        ASSERT_TRUE(FireTimer(*dialog));
        // The expected count is a running total, like m_beeps itself.
        beeps += step.beeps;
        EXPECT_EQ(dialog->Tree().currentItem(), Item(*dialog, QString::fromUtf16(step.selected)));
        EXPECT_EQ(m_beeps, beeps);
    }
    dialog->TextEdit().clear();
    EXPECT_FALSE(dialog->NextButton().isEnabled());
}

// The main windows and the monitor of 1920 x 1080 (work area less a 40-pixel panel).
class GroupAsignmentPlacementTest : public GroupAsignmentTest {
protected:
    void SetUp() override {
        GroupAsignmentTest::SetUp();
        // The screen source and the main window are static settings that outlast a test, so
        // TearDown has to take both back.
        CMultiMonitor::SetScreenSource([] {
            return std::vector<SMonitorScreen>{{u"one"_qs, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}};
        });
        CTQGUIMessages::SetTQMainWindow(&m_main);
    }
    void TearDown() override {
        // The pointer is cleared while m_main still exists; the member is destroyed only after
        // TearDown.
        CTQGUIMessages::SetTQMainWindow(nullptr);
        CMultiMonitor::SetScreenSource({});
        GroupAsignmentTest::TearDown();
    }
    QWidget m_main;
};

TEST_F(GroupAsignmentPlacementTest, WithoutAStoredPlacementTheDialogSitsAtTwentyTwentySizedByTheMainWindow) {
    // The expected sizes fit a quarter of the main window's width less 20 and half its height less
    // 20, but at least 280 by 180. For 1280 x 440 that gives 1280 / 4 - 20 = 300 and 440 / 2 - 20
    // = 200. 1200 x 400 lands exactly on the minimum, and 1199 x 399 would fall just below it.
    const struct {
        QSize main;
        QSize dialog;
    } cases[] = {{{1000, 300}, {280, 180}}, {{1600, 800}, {380, 380}}, {{1199, 399}, {280, 180}},
                 {{1200, 400}, {280, 180}}, {{1280, 440}, {300, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.main.width() << "x" << c.main.height());
        m_main.setGeometry(QRect(QPoint(100, 100), c.main));
        auto dialog = Open(false);
        EXPECT_EQ(dialog->geometry(), QRect(QPoint(20, 20), c.dialog));
        // Without this the dialog would store its rectangle when destroyed, and the next case
        // would no longer start without a stored placement.
        dialog->SetRememberPlacement(false);
    }
}

TEST_F(GroupAsignmentPlacementTest, AStoredRectangleBeyondTheMonitorMovesToTwentyTwenty) {
    m_main.setGeometry(100, 100, 1000, 300);
    // The first rectangle ends at 1800 + 300 = 2100, past the width of 1920; the second starts
    // left of 0; the third ends at 900 + 200 = 1100, below the work area's 1040. Each loses its
    // stored size as well as its position. The last one fits and is kept unchanged.
    const struct {
        QRect stored;
        QRect shown;
    } cases[] = {{QRect(1800, 100, 300, 200), QRect(20, 20, 460, 500)},
                 {QRect(-5, 100, 300, 200), QRect(20, 20, 460, 500)},
                 {QRect(500, 900, 300, 200), QRect(20, 20, 460, 500)},
                 {QRect(500, 300, 300, 200), QRect(500, 300, 300, 200)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.x() << "," << c.stored.y());
        {
            QWidget stored;
            stored.setGeometry(c.stored);
            // Saved under the dialog's own key, so the dialog opened next reads it as its last
            // placement.
            CWindowPlacement().Save(u"DlgCatAssign"_qs, &stored);
        }
        auto dialog = Open(false);
        EXPECT_EQ(dialog->geometry(), c.shown);
        dialog->SetRememberPlacement(false);
    }
}

} // namespace
