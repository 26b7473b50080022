/*
 * Exercises CTQToolBar on the tool bar resource 12001: its buttons, sizes, command routing,
 * drop-down notifications, check states and repainting. The fixture creates the bar inside a
 * DropDownOwner, which records what the bar sends it. A plain click posts its command, so the
 * tests run the event loop before they look for it, while a drop-down notification arrives during
 * the click itself.
 */
#include "CalcToolBarSize.h"
#include "CommandRecorder.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQToolBar.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A parent that keeps the drop-down records it is sent.
class DropDownOwner : public CommandRecorder {
public:
    std::vector<NMTOOLBAR> dropDowns;

protected:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            const auto& m = static_cast<KSWindowMessageEvent&>(*event);
            // The record is copied because the message carries only a pointer to it and the tests
            // read it after the click has returned.
            if (m.Message() == WM_NOTIFY)
                dropDowns.push_back(*reinterpret_cast<const NMTOOLBAR*>(m.LParam()));
        }
        // Passed on in any case, so that the base class still handles the notification and the
        // commands.
        return CommandRecorder::event(event);
    }
};

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.resize(600, 100);
        ASSERT_TRUE(bar.CreateEx(&owner, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP,
                                 CRect{}, 12001));
        bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
        ASSERT_TRUE(bar.LoadToolBar(12001));
        owner.show();
    }

    // Declared before the bar, so the bar is destroyed first. In the other order the owner, as a
    // Qt parent, would delete a bar that is a member here.
    DropDownOwner owner;
    CTQToolBar bar;
};

TEST_F(ToolBarTest, LoadsTheResourcesButtons) {
    // Separators count as items: index 2 is one, and its command is 0.
    EXPECT_EQ(bar.GetCount(), 20);
    EXPECT_EQ(bar.GetButtonStyle(2), TBBS_SEPARATOR);
    EXPECT_EQ(bar.GetItemID(2), 0u);
    EXPECT_EQ(bar.GetItemID(19), 41011u);
    EXPECT_EQ(bar.CommandToIndex(41004), 12);
    EXPECT_EQ(bar.CommandToIndex(1), -1);
    EXPECT_EQ(bar.ButtonWidget(0)->toolTip(), u"Load from file (Ctrl+O)"_qs);
    EXPECT_FALSE(bar.actions()[0]->icon().isNull());
    EXPECT_EQ(bar.actions()[0]->statusTip(), u"Open an existing HTML document"_qs);
    // A resource that cannot be loaded is refused and leaves the 20 items in place.
    EXPECT_FALSE(bar.LoadToolBar(4242));
    EXPECT_EQ(bar.GetCount(), 20);
}

TEST_F(ToolBarTest, TheBandSizeIsTheSumOfTheItems) {
    CSize size;
    CalcToolBarSize(bar, size);
    int sum = 0;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CRect item;
        bar.GetItemRect(i, &item);
        EXPECT_GT(item.right - item.left, 0) << i;
        sum += item.right - item.left;
    }
    // The width covers separators too, each of which must be wider than 0 to add to the sum.
    EXPECT_EQ(size.cx, sum);
    EXPECT_EQ(size.cy, 22 + 2);
}

TEST_F(ToolBarTest, AClickPostsTheCommandToTheOwner) {
    QTest::mouseClick(bar.ButtonWidget(0), Qt::LeftButton);
    // Nothing may arrive before the event loop runs: the command is posted, not sent.
    EXPECT_TRUE(owner.received.empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.Got(CTQGUIMessages::Command(), 57601));

    CommandRecorder other;
    bar.SetOwner(&other);
    QTest::mouseClick(bar.ButtonWidget(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.Got(CTQGUIMessages::Command(), 57603));
}

TEST_F(ToolBarTest, ADropDownArrowSendsItsNotification) {
    const int index = bar.CommandToIndex(41007);
    bar.SetButtonStyle(index, TBBS_DROPDOWN);
    // Rendering the owner settles pending layout changes before the button's width is used to aim
    // at the arrow.
    owner.grab();
    QWidget* button = bar.ButtonWidget(index);
    // Three pixels from the right edge lies on the arrow; the later click at x = 4 lies on the
    // button part.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
    ASSERT_EQ(owner.dropDowns.size(), 1u);
    EXPECT_EQ(owner.dropDowns[0].hdr.code, TBN_DROPDOWN);
    EXPECT_EQ(owner.dropDowns[0].hdr.hwndFrom, &bar);
    EXPECT_EQ(owner.dropDowns[0].iItem, 41007);
    CRect rect;
    bar.GetItemRect(index, &rect);
    EXPECT_EQ(owner.dropDowns[0].rcButton, rect);
    QCoreApplication::processEvents();
    // Checked after the event loop has run, so a command posted by the arrow would have shown up.
    EXPECT_FALSE(owner.Got(CTQGUIMessages::Command(), 41007));

    // The button part still runs the command.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.Got(CTQGUIMessages::Command(), 41007));
    EXPECT_EQ(owner.dropDowns.size(), 1u);
}

TEST_F(ToolBarTest, CheckButtonsAndGroups) {
    const int a = bar.CommandToIndex(41004);
    const int b = bar.CommandToIndex(41005);
    bar.SetButtonStyle(a, TBBS_CHECKGROUP | TBBS_CHECKED);
    bar.SetButtonStyle(b, TBBS_CHECKGROUP);
    EXPECT_EQ(bar.GetButtonStyle(a), TBBS_CHECKGROUP | TBBS_CHECKED);
    // A click on one button of a group checks it and clears the other. The state is read back
    // through the style, where TBBS_CHECKED and TBBS_DISABLED appear as extra bits.
    QTest::mouseClick(bar.ButtonWidget(b), Qt::LeftButton);
    EXPECT_EQ(bar.GetButtonStyle(a), TBBS_CHECKGROUP);
    EXPECT_EQ(bar.GetButtonStyle(b), TBBS_CHECKGROUP | TBBS_CHECKED);
    bar.SetButtonStyle(a, TBBS_CHECKBOX | TBBS_DISABLED);
    EXPECT_EQ(bar.GetButtonStyle(a), TBBS_CHECKBOX | TBBS_DISABLED);
    EXPECT_FALSE(bar.ButtonWidget(a)->isEnabled());
}

TEST_F(ToolBarTest, AMovedBarLeavesNoTrace) {
    owner.setAutoFillBackground(true);
    QPalette palette = owner.palette();
    palette.setColor(QPalette::Window, Qt::white);
    owner.setPalette(palette);
    const QRect before = bar.geometry();
    // With an empty rectangle the loops below would compare nothing and the test would pass.
    ASSERT_FALSE(before.isEmpty());
    owner.grab();
    bar.move(0, 60);
    QCoreApplication::processEvents();
    const QImage image = owner.grab().toImage();
    // Stops at row 60, where the moved bar now begins, so that only the area it has left is
    // compared.
    for (int y = before.top(); y <= before.bottom() && y < 60; ++y) {
        for (int x = before.left(); x <= before.right(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
}

} // namespace
