/*
 * Tests a toolbar that CreatePageToolBar sets up on a property page: the state its buttons take at
 * idle, where its band lies, which commands the two pages' bars hold, and how a failed set-up ends
 * the dialog. Two registrars supply bars under ids of the tests' own, and CTestPage plays the page
 * that owns the bar. The state tests keep a fixed order: change page.enable, send the idle message
 * through Idle, then read the button style.
 */
#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQStringTable.h"
#include "TQToolBarResource.h"
#include "TQWnd.h"
#include "foundation/PropertyPageBase.h"
#include "propui/MDEToolbar.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr uint32_t Handled = 48701;   // update handler: enabled as the page says, checked
constexpr uint32_t CommandOnly = 48702; // a command handler, no update handler
constexpr uint32_t Unhandled = 48703; // neither
constexpr uint32_t SmallBar = 48710;
constexpr uint32_t LargeBar = 48711;
constexpr uint32_t Placeholder = 1019;

const TQStringTable::Registrar Texts(u"mdetoolbar-test"_qs, {
    {Handled, u"Adds a thing\nAdd Thing"},
});
// The 0 is an entry without a command that still counts as an item, as the button lists further
// down show, so CommandOnly has index 2 here and not 1.
const CTQToolBarResource::Registrar Small(u"mdetoolbar-test"_qs, SmallBar, CSize{16, 15},
                                          {Handled, 0, CommandOnly, Unhandled});
const CTQToolBarResource::Registrar Large(u"mdetoolbar-test"_qs, LargeBar, CSize{32, 30},
                                          {Handled, CommandOnly});

// A page with the hidden placeholder frame and the handlers of the three commands.
class CTestPage : public CPropertyPageBase {
public:
    CTestPage() : CPropertyPageBase(129), m_placeholder(this) {
        resize(400, 300);
        m_placeholder.setGeometry(10, 200, 300, 40);
        CTQWnd::SetDlgCtrlID(&m_placeholder, Placeholder);
    }
    // An update request is answered for Handled alone, while CN_COMMAND returns true for Handled
    // and CommandOnly without doing anything. CommandOnly therefore returns false to the update
    // request, and the bar has to learn from the command handler that its button may be enabled.
    // Unhandled gets false both times and ends up disabled.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        if (id == Handled && code == CN_UPDATE_COMMAND_UI && ui) {
            ui->Enable(enable);
            ui->SetCheck(1);
            return true;
        }
        return (id == Handled || id == CommandOnly) && code == CN_COMMAND;
    }
    bool enable = true;
    QFrame m_placeholder;
};

class MDEToolbarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestApplication(); }

    // As in MFC, the 1 asks that buttons without a handler be disabled, which the checks on
    // Unhandled rely on. A missing reply counts as 0, so the check fails only on a reply other
    // than 0.
    static void Idle(CMDEToolbar& bar) {
        const auto reply = KSWindowMessageEvent::Send(&bar, WM_IDLEUPDATECMDUI, 1, 0);
        EXPECT_EQ(reply.value_or(0), 0);
    }
    static bool Enabled(CMDEToolbar& bar, uint32_t command) {
        return (bar.GetButtonStyle(bar.CommandToIndex(command)) & TBBS_DISABLED) == 0;
    }
};

TEST_F(MDEToolbarTest, ButtonsTakeTheOwnerPagesStateAndUnhandledOnesAreDisabled) {
    CTestPage page;
    CMDEToolbar bar;
    // The bar is declared after the page, so it is destroyed first, while its owner still exists.
    ASSERT_EQ(CMDEToolbar::CreatePageToolBar(page, bar, SmallBar, 197, Placeholder), 0);
    page.show();
    EXPECT_EQ(bar.Owner(), &page);
    EXPECT_TRUE(page.m_bUpdateControlsOnMessage);
    page.enable = false;
    Idle(bar);
    EXPECT_FALSE(Enabled(bar, Handled));
    EXPECT_TRUE(Enabled(bar, CommandOnly));
    EXPECT_FALSE(Enabled(bar, Unhandled));
    EXPECT_NE(bar.GetButtonStyle(bar.CommandToIndex(Handled)) & TBBS_CHECKED, 0u);
    page.enable = true;
    Idle(bar);
    EXPECT_TRUE(Enabled(bar, Handled));
    // The tip is the second part of the command's string.
    EXPECT_EQ(bar.actions().at(bar.CommandToIndex(Handled))->toolTip(), u"Add Thing"_qs);
}

TEST_F(MDEToolbarTest, AHiddenBarOrOneWithoutOwnerChangesNothingAtIdle) {
    CTestPage page;
    CMDEToolbar bar;
    ASSERT_EQ(CMDEToolbar::CreatePageToolBar(page, bar, SmallBar, 197, Placeholder), 0);
    page.show();
    Idle(bar);
    ASSERT_TRUE(Enabled(bar, Handled));
    // The page now says the opposite of what the button shows. If the hidden bar still asked its
    // owner, Handled would turn disabled at the next idle message.
    page.enable = false;
    bar.hide();
    Idle(bar);
    // As the last idle pass while shown left them.
    EXPECT_TRUE(Enabled(bar, Handled));
    EXPECT_FALSE(Enabled(bar, Unhandled));

    // Without an owner the parent page is not asked either.
    CMDEToolbar orphan;
    // The page is only the parent here, as no owner is set. A bar that went on to the parent would
    // disable Unhandled, so finding both buttons enabled shows that the pass changed nothing.
    ASSERT_TRUE(orphan.CreateEx(&page, 0, 0, CRect{0, 0, 0, 0}, CMDEToolbar::ToolBarId));
    ASSERT_TRUE(orphan.LoadToolBar(SmallBar));
    orphan.show();
    Idle(orphan);
    EXPECT_TRUE(Enabled(orphan, Handled));
    EXPECT_TRUE(Enabled(orphan, Unhandled));
}

TEST_F(MDEToolbarTest, TheBandLiesOnThePlaceholdersBottomEdgeWhateverTheBarsHeight) {
    for (const uint32_t resource : {SmallBar, LargeBar}) {
        CTestPage page;
        CMDEToolbar bar;
            ASSERT_EQ(CMDEToolbar::CreatePageToolBar(page, bar, resource, 198, Placeholder), 0);
        page.show();
        const QRect place = page.m_placeholder.geometry();
        EXPECT_FALSE(page.m_placeholder.isVisible());
        ASSERT_NE(bar.Band(), nullptr);
        const QFrame& band = *bar.Band();
        EXPECT_EQ(band.parentWidget(), &page);
        EXPECT_EQ(CTQWnd::GetDlgCtrlID(&band), 198u);
        // QRect::bottom() is y + height - 1, so a frame at y 200 with height 40 ends at 239. The
        // band keeps that edge, and its height comes from the buttons, so a taller bar grows
        // upwards.
        EXPECT_EQ(band.geometry().bottom(), place.bottom()) << resource;
        EXPECT_EQ(band.x(), place.x());
        EXPECT_EQ(band.width(), place.width());
        EXPECT_EQ(band.height(), bar.GetButtonSize().cy + 2) << resource;
        EXPECT_TRUE(bar.isVisible());
    }
    // These pages are never shown: the band must have its height as soon as the set-up returns.
    CTestPage small, large;
    CMDEToolbar smallBar, largeBar;
    CMDEToolbar::CreatePageToolBar(small, smallBar, SmallBar, 197, Placeholder);
    CMDEToolbar::CreatePageToolBar(large, largeBar, LargeBar, 197, Placeholder);
    EXPECT_GT(largeBar.Band()->height(), smallBar.Band()->height());
}

TEST_F(MDEToolbarTest, TheTwoPagesBarsHoldTheirButtons) {
    struct Case {
        uint32_t resource;
        std::vector<uint32_t> commands;
    };
    const Case cases[] = {
        {CMDEToolbar::DesignerToolBar, {32781, 32775, 0, 32783, 34119, 0, 32778, 32774, 0, 35381, 35382}},
        {CMDEToolbar::DataInputToolBar, {1610, 1611, 0, 34113}},
    };
    for (const Case& c : cases) {
        CTestPage page;
        CMDEToolbar bar;
            ASSERT_EQ(CMDEToolbar::CreatePageToolBar(page, bar, c.resource, 197, Placeholder), 0);
        std::vector<uint32_t> shown;
        for (int i = 0; i < bar.GetCount(); ++i)
            shown.push_back(bar.GetItemID(i));
        EXPECT_EQ(shown, c.commands) << c.resource;
        EXPECT_EQ(bar.iconSize(), QSize(16, 15));
        // Every button has a picture of its own.
        const QAction* first = bar.actions().at(0);
        EXPECT_FALSE(first->icon().isNull()) << c.resource;
    }
}

TEST_F(MDEToolbarTest, AFailedSetUpEndsThePagesDialogWithCancel) {
    // The first round has the placeholder but a toolbar resource that is not registered here, the
    // second a good resource but an id that no child of the page has. Each must fail by itself.
    for (const uint32_t placeholder : {Placeholder, 4242u}) {
        QDialog dialog;
        CTestPage page;
        // The page must sit in the dialog before the set-up, since that is the dialog to be ended.
        // It is declared after the dialog, so it is destroyed first and leaves the dialog's
        // children before the dialog deletes them.
        page.setParent(&dialog);
        dialog.show();
        CMDEToolbar bar;
            const uint32_t resource = placeholder == Placeholder ? 48799u : SmallBar;
        EXPECT_EQ(CMDEToolbar::CreatePageToolBar(page, bar, resource, 197, placeholder), -1);
        EXPECT_EQ(dialog.result(), IDCANCEL);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
