/*
 * Runs KSRibbonWnd inside a RibbonHost and checks when its ribbon becomes visible, how often
 * command updates go out and what a resize does. The fixture shows the host and replaces the
 * ribbon's clock, so a test decides how much time passes. Fill gives a window one item, whose
 * command the host answers from its updates table.
 */
#include "KSRibbonWnd.h"
#include "RibbonTestSupport.h"
#include "TQGUIWinDefs.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class TestRibbonWnd : public KSRibbonWnd {
public:
    using KSRibbonWnd::PreTranslateMessage;
};

class RibbonWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(400, 120);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The clock's value is static and outlives a test, so moving it on by 10000 leaves the 500
        // ms interval of an earlier test behind.
        FakeClock::Now() += 10000;
    }

    void Fill(TestRibbonWnd& wnd, uint32_t command) {
        const KSPIP strip = BandStrip(1, 32);
        wnd.Ribbon()->SetItemImage(&strip, CSize{32, 32});
        KSRibbon::SItem item;
        item.CommandID = command;
        wnd.AddItem(item);
    }

    // Declared before the host, so the host is destroyed while the fake clock is still installed.
    FakeClock clock;
    RibbonHost host;
};

TEST_F(RibbonWndTest, AWindowCreatedHiddenShowsItsRibbonOnlyOnceShown) {
    TestRibbonWnd wnd;
    KSRibbon::SItem early;
    wnd.AddItem(early);
    EXPECT_EQ(wnd.GetMinHeight(), 0);
    EXPECT_FALSE(wnd.GetItem(0, early));
    ASSERT_TRUE(wnd.Create(WS_CHILD, CRect{0, 0, 200, 40}, &host, 9));
    Fill(wnd, 100);
    EXPECT_FALSE(wnd.Ribbon()->Visible());
    EXPECT_NE(wnd.grab().toImage().pixelColor(10, 10), kBandColours[0]);
    wnd.show();
    EXPECT_TRUE(wnd.Ribbon()->Visible());
    EXPECT_EQ(wnd.grab().toImage().pixelColor(10, 10), kBandColours[0]);
    wnd.hide();
    EXPECT_FALSE(wnd.Ribbon()->Visible());

    TestRibbonWnd visible;
    ASSERT_TRUE(visible.Create(WS_CHILD | WS_VISIBLE, CRect{0, 50, 200, 90}, &host, 10));
    EXPECT_TRUE(visible.Ribbon()->Visible());
    Fill(visible, 300);
    EXPECT_EQ(visible.GetMinHeight(), 36);
}

TEST_F(RibbonWndTest, RibbonWindowsUpdateTheirCommandsOnceIn500Milliseconds) {
    TestRibbonWnd first;
    TestRibbonWnd second;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 200, 40}, &host, 1));
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, CRect{0, 50, 200, 90}, &host, 2));
    Fill(first, 100);
    Fill(second, 200);
    struct Step {
        TestRibbonWnd* wnd;
        uint32_t after;
        int requests;
    };
    // Both windows share one interval, and the counts add up. The update at 0 holds back second at
    // 200; 501 is late enough. That update holds back first at 700, only 199 later, but not at
    // 1002, which is 501 later.
    const Step steps[] = {
        {&first, 0, 1}, {&second, 200, 1}, {&second, 501, 2}, {&first, 700, 2}, {&first, 1002, 3},
    };
    const uint32_t start = FakeClock::Now();
    host.updateRequests = 0;
    for (const Step& s : steps) {
        FakeClock::Now() = start + s.after;
        MSG msg;
        msg.hwnd = s.wnd;
        msg.message = WM_NULL;
        s.wnd->PreTranslateMessage(&msg);
        EXPECT_EQ(host.updateRequests, s.requests) << s.after;
    }
}

TEST_F(RibbonWndTest, AResizeMovesTheRibbonAndRefreshesItsItems) {
    TestRibbonWnd wnd;
    ASSERT_TRUE(wnd.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 200, 40}, &host, 3));
    Fill(wnd, 100);
    // Set after the item was added, so that the resize has to fetch the new answer.
    host.updates[100] = {false, 0};
    wnd.resize(250, 50);
    EXPECT_EQ(wnd.Ribbon()->GetRect(), (CRect{0, 0, 250, 50}));
    KSRibbon::SItem item;
    ASSERT_TRUE(wnd.GetItemByCommandID(100, item));
    EXPECT_EQ(item.State, 1);
    // The disabled item is drawn from the third band of the strip, the blue one.
    EXPECT_EQ(wnd.grab().toImage().pixelColor(10, 10), kBandColours[2]);
}

} // namespace
