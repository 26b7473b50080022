/*
 * Drives a KSRibbon with the mouse messages a window would relay to it and checks the hot item,
 * the commands sent, the pixels drawn and the timing of the label. The ribbon reports to a
 * RibbonHost, whose lists of commands and codes the tests read back, and it is drawn by grabbing
 * that host. Time comes from FakeClock, so the label tests step through seconds without waiting.
 * Cells start 2 pixels in and repeat every 34 pixels: 32 of picture and 2 of gap.
 */
#include "KSRibbon.h"
#include "RibbonTestSupport.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"
#include "TQStringTable.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Shows a 200 x 70 ribbon at (10, 10) inside its host before each test. The helpers take points
// relative to the ribbon and add that offset themselves. The ribbon starts without items, so each
// test adds its own.
class RibbonTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(300, 100);
        host.ribbon = &ribbon;
        ribbon.SetRect(CRect{10, 10, 210, 80});
        const KSPIP strip = BandStrip(3, 32);
        ribbon.SetItemImage(&strip, CSize{32, 32});
        host.show();
        // A failure here makes googletest skip the test body, so no test runs on a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ribbon.Show(true);
    }

    // Three items: push 100, check 101, push 102.
    void AddThree() {
        for (uint32_t id : {100u, 101u, 102u}) {
            KSRibbon::SItem item;
            item.CommandID = id;
            // Style 1 makes 101 the check button; the others are push buttons.
            item.Style = id == 101 ? 1 : 0;
            item.Image = int(id - 100);
            item.Text = u"Item %1"_qs.arg(id);
            ribbon.AddItem(item);
        }
    }
    // A mouse message at a point of the ribbon.
    void Relay(uint32_t message, QPoint inRibbon) {
        MSG msg;
        msg.hwnd = &host;
        msg.message = message;
        // The message carries screen coordinates, so the ribbon's offset is added first and the
        // host's position after that.
        msg.pt = CPoint::FromQPoint(host.mapToGlobal(inRibbon + QPoint(10, 10)));
        ribbon.RelayEvent(&msg);
    }
    // The move comes first so that the item is hot when the button goes down. Deliver runs last,
    // and the tests look at host.commands only after it.
    void Click(QPoint inRibbon) {
        Relay(WM_MOUSEMOVE, inRibbon);
        Relay(WM_LBUTTONDOWN, inRibbon);
        Relay(WM_LBUTTONUP, inRibbon);
        host.Deliver();
    }
    QColor Pixel(QPoint inRibbon) {
        return host.grab().toImage().pixelColor(inRibbon + QPoint(10, 10));
    }

    // Members are built in this order and destroyed in reverse, so the host exists for as long as
    // the ribbon that points to it.
    FakeClock clock;
    RibbonHost host;
    KSRibbon ribbon{7, nullptr, &host, &host};
};

TEST_F(RibbonTest, ClicksHitTheCellsByTheirColumnsOnly) {
    AddThree();
    struct Case {
        int x;
        int hot;
        std::optional<uintptr_t> command;
    };
    // The cells cover columns 2 to 33, 36 to 67 and 70 to 101. Column 1 is margin and 35 is gap,
    // so neither gives a hot item or a command.
    const Case cases[] = {
        {36, 1, 101}, {35, -1, {}}, {2, 0, 100}, {33, 0, 100}, {1, -1, {}}, {70, 2, 102},
    };
    for (const Case& c : cases) {
        host.commands.clear();
        Relay(WM_MOUSEMOVE, {c.x, 5});
        // Checked after the move alone, before the click sends its own messages.
        EXPECT_EQ(ribbon.HotIndex(), c.hot) << c.x;
        Click({c.x, 5});
        if (c.command) {
            ASSERT_EQ(host.commands.size(), 1u) << c.x;
            EXPECT_EQ(host.commands[0], *c.command) << c.x;
        } else {
            EXPECT_TRUE(host.commands.empty()) << c.x;
        }
    }
}

TEST_F(RibbonTest, DisabledItemsTakeNoClickAndCheckButtonsToggle) {
    AddThree();
    Click({36, 5});
    EXPECT_TRUE(ribbon.IsChecked(101));
    Click({36, 5});
    EXPECT_FALSE(ribbon.IsChecked(101));
    // Both clicks send the command, the one that checks and the one that unchecks.
    EXPECT_EQ(host.commands, (std::vector<uintptr_t>{101, 101}));
    EXPECT_FALSE(ribbon.IsChecked(999));

    KSRibbon::SItem item;
    ASSERT_TRUE(ribbon.GetItemByCommandID(101, item));
    // The item is read into a local copy, so disabling it takes effect only through SetItem.
    item.State = 1;
    ribbon.SetItem(1, item);
    host.commands.clear();
    Click({36, 5});
    EXPECT_TRUE(host.commands.empty());
    EXPECT_FALSE(ribbon.IsChecked(101));

    // The ribbon-wide switch draws every item disabled but does not stop clicks.
    ribbon.Enable(false);
    Click({2, 5});
    EXPECT_EQ(host.commands, (std::vector<uintptr_t>{100}));
}

TEST_F(RibbonTest, DeletedItemsLeaveTheirIndexesAndCellsFollowTheList) {
    AddThree();
    // Deleting empties slot 0 without moving the others up: command 101 keeps index 1.
    ribbon.DeleteItem(0);
    KSRibbon::SItem item;
    EXPECT_FALSE(ribbon.GetItem(0, item));
    ASSERT_TRUE(ribbon.GetItem(1, item));
    EXPECT_EQ(item.CommandID, 101u);
    // Column 10 belongs to the first cell, whose slot is now empty, so the click sends nothing
    // even though another item is drawn there.
    Click({10, 5});
    EXPECT_TRUE(host.commands.empty());
    // Items 1 and 2 are drawn in cells 0 and 1; cell 2 is empty.
    Relay(WM_MOUSEMOVE, {10, 50});
    // Samples the centre of each 32-pixel cell. The cursor was moved below the cells first, so
    // that no item is drawn hot.
    EXPECT_EQ(Pixel({2 + 16, 2 + 16}), kBandColours[0]);
    EXPECT_EQ(Pixel({36 + 16, 2 + 16}), kBandColours[0]);
    EXPECT_EQ(Pixel({70 + 16, 2 + 16}), QColor(Qt::black));
}

TEST_F(RibbonTest, EachStateShowsTheBandItNames) {
    struct Case {
        bool enabled;
        // The item's own state, where 1 means disabled; the field above is the ribbon-wide switch.
        // Either one is enough for the disabled band.
        int state;
        int style;
        bool checked;
        bool hot;
        bool pressed;
        int band;
        bool shifted;
    };
    // Band 0 is normal, 1 hot, 2 disabled and 3 checked. Checked outranks hot. A pressed push
    // button falls back to band 0 and a pressed check button shows band 3 even while unchecked;
    // both are shifted by one pixel.
    const Case cases[] = {
        {false, 0, 0, false, false, false, 2, false}, {true, 1, 0, false, false, false, 2, false},
        {true, 0, 0, false, false, false, 0, false},  {true, 0, 0, false, true, false, 1, false},
        {true, 0, 0, false, true, true, 0, true},     {true, 0, 1, false, false, false, 0, false},
        {true, 0, 1, true, false, false, 3, false},   {true, 0, 1, false, true, false, 1, false},
        {true, 0, 1, true, true, false, 3, false},    {true, 0, 1, false, true, true, 3, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ribbon.RemoveAllItems();
        KSRibbon::SItem item;
        item.State = c.state;
        item.Style = c.style;
        item.Checked = c.checked;
        ribbon.AddItem(item);
        ribbon.Enable(c.enabled);
        // Row 50 lies below the cells, so the item there is not hot.
        Relay(WM_MOUSEMOVE, c.hot ? QPoint(10, 10) : QPoint(10, 50));
        if (c.pressed)
            Relay(WM_LBUTTONDOWN, {10, 10});
        const QImage shot = host.grab().toImage();
        // The grab shows the whole host, so the cell's corner is the ribbon's 10 plus the margin
        // of 2.
        const QPoint corner(12, 12);
        const QColor band = kBandColours[c.band];
        // A shifted picture covers 13 to 44 instead of 12 to 43: its old corner turns black and
        // pixel 44 gains colour.
        if (c.shifted) {
            EXPECT_EQ(shot.pixelColor(corner), QColor(Qt::black)) << i;
            EXPECT_EQ(shot.pixelColor(corner + QPoint(1, 1)), band) << i;
            EXPECT_EQ(shot.pixelColor(corner + QPoint(32, 32)), band) << i;
        } else {
            EXPECT_EQ(shot.pixelColor(corner), band) << i;
            EXPECT_EQ(shot.pixelColor(corner + QPoint(31, 31)), band) << i;
            EXPECT_EQ(shot.pixelColor(corner + QPoint(32, 32)), QColor(Qt::black)) << i;
        }
        // Releasing below the cells ends any press, so the next case starts with the button up.
        Relay(WM_LBUTTONUP, {10, 50});
    }
}

TEST_F(RibbonTest, PicturesBecomeFourBands) {
    // Two 32-pixel pictures side by side; the strip keeps the width of 64 and stacks four bands to
    // a height of 128.
    QImage pictures(64, 32, QImage::Format_ARGB32);
    pictures.fill(QColor(200, 60, 40));
    KSPIP source;
    ASSERT_TRUE(source.Load(pictures));
    // Set before the strip is made, because the frame in its last band is computed from these two
    // colours.
    ribbon.FillStyle().TopColor = RGB(100, 100, 100);
    ribbon.FillStyle().BottomColor = RGB(40, 60, 80);
    ribbon.CreateAndSetItemImage(&source, CSize{32, 32});

    KSPIP& strip = ribbon.GetItemImage();
    ASSERT_EQ(strip.Width(), 64);
    ASSERT_EQ(strip.Height(), 128);
    // A failed read is recorded as a test failure and gives black.
    const auto at = [&](int x, int y) {
        COLORREF colour = 0;
        EXPECT_TRUE(strip.GetPixelColor(QPoint(x, y), colour));
        return colour;
    };
    // Rows 0 to 31 hold the grey version, 32 to 63 the untouched picture, 64 to 95 a darker grey
    // and 96 to 127 the pressed look.
    const COLORREF grey = at(16, 16);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_EQ(at(48, 48), RGB(200, 60, 40));
    const COLORREF disabled = at(16, 80);
    EXPECT_EQ(GetRValue(disabled), GetBValue(disabled));
    EXPECT_LT(GetRValue(disabled), GetRValue(grey));
    const COLORREF dark = CTQPaintManager::DarkenColor(RGB(40, 60, 80), 64);
    const COLORREF light = CTQPaintManager::LightenColor(RGB(100, 100, 100), 64);
    // The dark line runs along the top and left of each cell and the light one along the right and
    // bottom. Columns 31 and 32 show that every picture has a frame of its own.
    for (const QPoint p : {QPoint(0, 96), QPoint(5, 96), QPoint(32, 110), QPoint(0, 120)})
        EXPECT_EQ(at(p.x(), p.y()), dark) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(31, 100), QPoint(63, 127), QPoint(40, 127)})
        EXPECT_EQ(at(p.x(), p.y()), light) << p.x() << "," << p.y();
    // Inside the frame red still leads, but the colour is no longer that of the source.
    const COLORREF pressed = at(16, 112);
    EXPECT_GT(GetRValue(pressed), GetGValue(pressed));
    EXPECT_NE(pressed, RGB(200, 60, 40));
}

TEST_F(RibbonTest, TheLabelWaitsASecondFollowsForThreeAndWaitsAgain) {
    AddThree();
    ribbon.FillStyle().ShowLabel = true;
    // A reference to the fake clock itself: assigning to it moves the ribbon's time.
    uint32_t& now = FakeClock::Now();
    const uint32_t start = now;
    struct Step {
        uint32_t at;
        std::optional<int> moveTo;
        bool shown;
        int delay;
    };
    // The label appears once more than 1000 has passed, and the delay drops to 0. Moving to item 1
    // at 2000 hides it, yet the next tick shows it again at once. By 5501, 3001 after that tick,
    // the delay is back at 1000 while the label stays up.
    const Step steps[] = {
        {0, 2, false, 1000},    {500, {}, false, 1000}, {1001, {}, true, 0},
        {2000, 40, false, 0},   {2500, {}, true, 0},    {4000, {}, true, 0},
        {5501, {}, true, 1000},
    };
    for (const Step& s : steps) {
        now = start + s.at;
        if (s.moveTo)
            Relay(WM_MOUSEMOVE, {*s.moveTo, 5});
        else
            ribbon.OnHoverTimer();
        EXPECT_EQ(ribbon.LabelShown(), s.shown) << s.at;
        EXPECT_EQ(ribbon.LabelDelay(), s.delay) << s.at;
    }
    // The label, white at the bottom of the ribbon, names the hot item.
    const QImage shot = host.grab().toImage();
    bool white = false;
    // The row of cells is 36 high, 2 + 32 + 2, so the search for the label starts right below it
    // and stops at the ribbon's bottom edge.
    for (int y = 10 + 36; y < 80 && !white; ++y) {
        for (int x = 10; x < 210 && !white; ++x)
            white = shot.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(white);

    MSG leave;
    leave.hwnd = &host;
    leave.message = WM_MOUSELEAVE;
    ribbon.RelayEvent(&leave);
    // Moving from item 0 to item 1 hides the label but is no new entry. On leaving, the label is
    // hidden before the departure is reported.
    EXPECT_EQ(host.ribbonCodes,
              (std::vector<intptr_t>{KSRibbon::MouseEntered, KSRibbon::TextShown,
                                     KSRibbon::TextHidden, KSRibbon::TextShown,
                                     KSRibbon::TextHidden, KSRibbon::MouseLeft}));
    EXPECT_EQ(ribbon.HotIndex(), -1);
}

TEST_F(RibbonTest, AnItemWithoutTextIsLabelledFromTheStringTables) {
    // The item below gets no text of its own; its command number is the key into this table.
    TQStringTable::Register(u"tqgui4_tests"_qs, {{59990, u"Rotate\nRotate the picture"}});
    KSRibbon::SItem item;
    item.CommandID = 59990;
    ribbon.AddItem(item);
    ribbon.FillStyle().ShowLabel = true;
    const auto whiteBelowTheCells = [&] {
        const QImage shot = host.grab().toImage();
        for (int y = 10 + 36; y < 80; ++y) {
            for (int x = 10; x < 210; ++x) {
                if (shot.pixelColor(x, y) == QColor(Qt::white))
                    return true;
            }
        }
        return false;
    };
    Relay(WM_MOUSEMOVE, {10, 5});
    // Checked before the wait is over, to prove that the ribbon itself has no white there.
    EXPECT_FALSE(whiteBelowTheCells());
    FakeClock::Now() += 1001;
    ribbon.OnHoverTimer();
    ASSERT_TRUE(ribbon.LabelShown());
    EXPECT_TRUE(whiteBelowTheCells());
}

TEST_F(RibbonTest, TheHoverPollFindsTheCursorGone) {
    AddThree();
    Relay(WM_MOUSEMOVE, {2, 5});
    MSG away;
    away.hwnd = &host;
    // Carries only a position, right of and below the ribbon, with no mouse action. No leave
    // message follows, so the hover poll has to notice the departure.
    away.message = WM_NULL;
    away.pt = CPoint::FromQPoint(host.mapToGlobal(QPoint(290, 90)));
    ribbon.RelayEvent(&away);
    ribbon.OnHoverTimer();
    EXPECT_EQ(ribbon.HotIndex(), -1);
    EXPECT_EQ(host.ribbonCodes,
              (std::vector<intptr_t>{KSRibbon::MouseEntered, KSRibbon::MouseLeft}));
}

TEST_F(RibbonTest, MinimumSizes) {
    AddThree();
    // Three cells, two gaps and a margin on each side: 96 + 4 + 4 = 104.
    EXPECT_EQ(ribbon.GetMinWidth(), 3 * 32 + 2 * 2 + 2 + 2);
    EXPECT_EQ(ribbon.GetMinHeight(false), 2 + 0 + 32 + 2);
    // Asking for room for the label changes nothing while labels are switched off.
    EXPECT_EQ(ribbon.GetMinHeight(true), ribbon.GetMinHeight(false));
    ribbon.FillStyle().ShowLabel = true;
    ribbon.FillStyle().Border = 3;
    const int font =
        CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal)->height();
    // The border counts at the top and the bottom, so a width of 3 adds 6.
    EXPECT_EQ(ribbon.GetMinHeight(false), 2 + 6 + 32 + 2);
    EXPECT_EQ(ribbon.GetMinHeight(true), 2 + 6 + 32 + 2 + font + 2);
}

TEST_F(RibbonTest, CommandUpdatesReportOnlyChanges) {
    AddThree();
    // Each entry holds whether the command is enabled, then its check state.
    host.updates[100] = {false, 0};
    host.updates[101] = {true, 1};
    EXPECT_TRUE(ribbon.IdleUpdateCmdUI(0, 0));
    KSRibbon::SItem item;
    ASSERT_TRUE(ribbon.GetItemByCommandID(100, item));
    EXPECT_EQ(item.State, 1);
    EXPECT_TRUE(ribbon.IsChecked(101));
    // The same answers a second time are no change, so the result is false.
    EXPECT_FALSE(ribbon.IdleUpdateCmdUI(0, 0));
    // A push button takes no check.
    host.updates[102] = {true, 1};
    EXPECT_FALSE(ribbon.IdleUpdateCmdUI(0, 0));
    EXPECT_FALSE(ribbon.IsChecked(102));
    host.updates[100] = {true, 0};
    // Being enabled again counts as a change too.
    EXPECT_TRUE(ribbon.IdleUpdateCmdUI(0, 0));
}

TEST_F(RibbonTest, TheTipNamesTheItemUnderTheCursor) {
    AddThree();
    // This is (40, 60) within the ribbon: column 40 falls in the cell of item 101, and the tip is
    // found although row 60 lies below the cells.
    const QPoint over = host.mapToGlobal(QPoint(10 + 40, 10 + 60));
    KSRibbon::SetEnvironment({[] { return FakeClock::Now(); }, [over] { return over; }});
    CTQGUIHTMLWnd::SMsg record;
    // A marker value, to show that the handler resets the field to 0.
    record.ID = 5;
    EXPECT_EQ(ribbon.OnTQToolTipMsg(0, reinterpret_cast<intptr_t>(&record)), 1);
    EXPECT_EQ(record.Text, u"Item 101");
    EXPECT_EQ(record.ID, 0u);
    EXPECT_EQ(ribbon.OnTQToolTipMsg(1, reinterpret_cast<intptr_t>(&record)), 0);
    // The text left by the first call must not survive a call that gives no tip.
    EXPECT_TRUE(record.Text.isEmpty());
    ribbon.Enable(false);
    // Switching the ribbon off suppresses tips, although it lets clicks through.
    EXPECT_EQ(ribbon.OnTQToolTipMsg(0, reinterpret_cast<intptr_t>(&record)), 0);
}

} // namespace
