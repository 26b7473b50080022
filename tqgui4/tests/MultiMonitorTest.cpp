/*
 * Tests CMultiMonitor on screen lists fed in through SetScreenSource, so the expected rectangles
 * do not depend on the monitors of the machine. The source is static and is set before a
 * CMultiMonitor is built. The fixture clears it after each test, and the last test relies on that
 * to compare with Qt's own primary screen.
 */
#include "MultiMonitor.h"
#include "TQGUIMessages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Two side-by-side screens: a 1000 x 800 primary and a 1280 x 1024 one on its right,
// each with a 40-pixel panel at the top.
std::vector<SMonitorScreen> TwoScreens() {
    // QRect takes a position and a size, while the CRect values expected below are edges: the
    // right screen starts at 1000 and is 1280 wide, so its right edge is 2280.
    return {{u"left"_qs, QRect(0, 0, 1000, 800), QRect(0, 40, 1000, 760)},
            {u"right"_qs, QRect(1000, 0, 1280, 1024), QRect(1000, 40, 1280, 984)}};
}

class MultiMonitorTest : public ::testing::Test {
protected:
    // An empty source brings back the application's screens; a list left in place would leak into
    // the next test.
    void TearDown() override { CMultiMonitor::SetScreenSource({}); }
};

TEST_F(MultiMonitorTest, OneScreenIsSupportedButNotSeveral) {
    CMultiMonitor::SetScreenSource([] { return std::vector<SMonitorScreen>{TwoScreens().front()}; });
    const CMultiMonitor monitors;
    EXPECT_TRUE(monitors.IsSupported());
    EXPECT_FALSE(monitors.HasSeveralMonitors());
    CRect rect{1, 2, 3, 4};
    EXPECT_EQ(monitors.GetMonitorRect(rect, 0), (CRect{0, 0, 1000, 800}));
    // The 77 is a leftover entry: a size of 1 afterwards shows that the list is replaced, not
    // appended to.
    std::vector<HMONITOR> list{77};
    EXPECT_TRUE(monitors.EnumMonitors(list));
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(MultiMonitorTest, TheLargerShareOfAWindowNamesItsMonitor) {
    CMultiMonitor::SetScreenSource(TwoScreens);
    const CMultiMonitor monitors;
    ASSERT_TRUE(monitors.HasSeveralMonitors());

    QWidget window;
    // 60 % of the 500 pixels of width lie on the right screen.
    window.setGeometry(800, 100, 500, 300);
    const HMONITOR second = monitors.MonitorFromWindow(&window);
    MONITORINFOEXW info;
    ASSERT_TRUE(monitors.GetMonitorInfo(second, &info));
    // The Windows layout adds up to this: 4 bytes of size, two rectangles of 16, 4 of flags and 32
    // characters of 2 bytes.
    EXPECT_EQ(info.cbSize, 104u);
    EXPECT_EQ(info.rcMonitor, (CRect{1000, 0, 2280, 1024}));
    EXPECT_EQ(info.rcWork, (CRect{1000, 40, 2280, 1024}));
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(QString::fromUtf16(info.szDevice), u"right"_qs);

    // GetMainMonitorRect takes no window and goes by the one registered here. It is a local, so it
    // must be unregistered before the test ends.
    CTQGUIMessages::SetTQMainWindow(&window);
    CRect rect;
    EXPECT_EQ(monitors.GetMainMonitorRect(rect), (CRect{1000, 0, 2280, 1024}));

    // The window now spans 600 to 1100, with 400 pixels on the left screen and 100 on the right.
    window.setGeometry(600, 100, 500, 300);
    ASSERT_TRUE(monitors.GetMonitorInfo(monitors.MonitorFromWindow(&window), &info));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(QString::fromUtf16(info.szDevice), u"left"_qs);
    EXPECT_EQ(monitors.GetMainMonitorRect(rect), (CRect{0, 0, 1000, 800}));
    CTQGUIMessages::SetTQMainWindow(nullptr);
}

TEST_F(MultiMonitorTest, RectanglesOffEveryScreenFindTheNearest) {
    CMultiMonitor::SetScreenSource(TwoScreens);
    const CMultiMonitor monitors;
    struct Case {
        CRect rect;
        CRect expected;
    };
    // The third rectangle lies 100 pixels below the left screen but 800 pixels to the left of the
    // right one, so the left screen wins.
    const Case cases[] = {
        {{5000, 5000, 5100, 5100}, {1000, 0, 2280, 1024}},
        {{-900, 300, -800, 400}, {0, 0, 1000, 800}},
        {{100, 900, 200, 950}, {0, 0, 1000, 800}},
    };
    for (const Case& c : cases) {
        CRect rect;
        EXPECT_EQ(monitors.GetMonitorRect(rect, monitors.MonitorFromRect(c.rect)), c.expected)
            << c.rect.left << "," << c.rect.top;
    }
}

TEST_F(MultiMonitorTest, UnknownHandlesAndNoScreensGiveTheDesktop) {
    CMultiMonitor::SetScreenSource(TwoScreens);
    const CMultiMonitor monitors;
    CRect rect;
    // No monitor has handle 9. The fallback is the whole first screen, including the panel's 40
    // pixels, although a work area was asked for.
    EXPECT_EQ(monitors.GetMonitorWorkArea(rect, 9), (CRect{0, 0, 1000, 800}));
    MONITORINFOEXW info;
    // An odd size serves as a marker: a failed call must leave the structure as it was.
    info.cbSize = 5;
    EXPECT_FALSE(monitors.GetMonitorInfo(9, &info));
    EXPECT_EQ(info.cbSize, 5u);

    CMultiMonitor::SetScreenSource([] { return std::vector<SMonitorScreen>{}; });
    const CMultiMonitor none;
    EXPECT_FALSE(none.IsSupported());
    QWidget window;
    EXPECT_EQ(none.MonitorFromWindow(&window), 0u);
    std::vector<HMONITOR> list{1};
    EXPECT_FALSE(none.EnumMonitors(list));
    // A failed enumeration still empties the caller's list.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(none.GetMainMonitorRect(rect), CRect{});
}

TEST_F(MultiMonitorTest, TheApplicationsScreenIsTheDefault) {
    const CMultiMonitor monitors;
    ASSERT_TRUE(monitors.IsSupported());
    CRect rect;
    EXPECT_EQ(monitors.GetMainMonitorRect(rect), CRect::FromQRect(QGuiApplication::primaryScreen()->geometry()));
}

} // namespace
