/*
 * Checks the progress bar that lies over a pane of the main window's status bar. The bar finds its
 * status bar through the window registered with CTQGUIMessages, so that window and its panes must
 * be set up before Create. Expected works out the rectangle anew from the pane, the label and the
 * percentage, and the tests compare it with the bar's geometry, also after a resize. The last
 * tests cover a missing status bar and one destroyed before the progress bar.
 */
#include "foundation/ProgressBar.h"
#include "GuiTestApplication.h"
#include "TQGUIMessages.h"
#include "foundation/PaneStatusBar.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

// A main window with the frame's panes: a stretching message pane and two fixed ones.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setStatusBar hands the bar to the window, which deletes it; m_bar is only a view of it.
        m_bar = new CPaneStatusBar;
        m_window.setStatusBar(m_bar);
        ASSERT_TRUE(m_bar->SetIndicators({0, 59137, 59138}));
        m_bar->SetPaneInfo(1, 59137, SBPS_NORMAL, 200);
        m_bar->SetPaneInfo(2, 59138, SBPS_NORMAL, 60);
        m_window.resize(640, 300);
        m_window.show();
        CTQGUIMessages::SetTQMainWindow(&m_window);
        m_bar->SetPaneText(1, u"12 files"_qs);
    }

    QRect Expected(int pane, const QString& label, int percent) const {
        const QRect rect = m_bar->GetItemRect(pane);
        const QFontMetrics metrics(m_bar->font());
        int left = rect.left();
        if (!label.isEmpty())
            left += metrics.horizontalAdvance(label) + 4 * metrics.horizontalAdvance(u' ');
        // The share not wanted is cut from the right end, with integer division. A pane at 10 that
        // is 200 wide, with no label and 50 percent, ends at 210 - 50 * 200 / 100 = 110.
        const int right = rect.left() + rect.width() - (100 - percent) * (rect.left() + rect.width() - left) / 100;
        return QRect(left, rect.top(), right - left, rect.height() - 1);
    }

    // Declared before the window because members are built in order and a QWidget needs the
    // application to exist.
    QApplication& m_application = GuiTestApplication();
    QMainWindow m_window;
    CPaneStatusBar* m_bar = nullptr;
};

TEST_F(ProgressBarTest, PanesAreFoundByIdAndPaneZeroStretches) {
    EXPECT_EQ(m_bar->CommandToIndex(59138), 2);
    EXPECT_EQ(m_bar->CommandToIndex(4711), -1);
    // 200 - 60 = 140; comparing the two panes cancels whatever the bar adds to both widths.
    EXPECT_EQ(m_bar->GetItemRect(2).width(), m_bar->GetItemRect(1).width() - 140);
    const int before = m_bar->GetItemRect(0).width();
    m_window.resize(740, 300);
    EXPECT_EQ(m_bar->GetItemRect(0).width(), before + 100);
    EXPECT_EQ(m_bar->GetPaneText(1), u"12 files"_qs);
    EXPECT_TRUE(m_bar->GetItemRect(3).isNull());
}

TEST_F(ProgressBarTest, HalfABarFillsTheLeftHalfOfItsPaneAndFollowsResizes) {
    CProgressBar progress;
    ASSERT_TRUE(progress.Create(QString(), 50, 100, true, 1));
    EXPECT_EQ(progress.geometry(), Expected(1, QString(), 50));
    EXPECT_EQ(progress.geometry().width(), m_bar->GetItemRect(1).width() / 2);
    EXPECT_TRUE(progress.isVisible());

    // The pane changes its place and width, and the bar must follow without a call from its owner.
    m_bar->SetPaneInfo(1, 59137, SBPS_STRETCH, 0);
    m_window.resize(900, 300);
    EXPECT_EQ(progress.geometry(), Expected(1, QString(), 50));

    progress.Clear();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(m_bar->GetPaneText(1), u"12 files"_qs);
}

TEST_F(ProgressBarTest, ALabelComesFirstAndPaneZeroGetsTheHelpPromptBack) {
    m_bar->SetPaneText(0, u"Ready to search"_qs);
    {
        CProgressBar progress;
        ASSERT_TRUE(progress.Create(u"Reading:"_qs, 100, 10, false, 0));
        EXPECT_EQ(progress.geometry(), Expected(0, u"Reading:"_qs, 100));
        EXPECT_EQ(m_bar->GetPaneText(0), u"Reading:"_qs);
        progress.SetPos(4);
        EXPECT_EQ(progress.value(), 4);
    }
    // The bar's destructor restored the pane, and with the prompt, not with the text it held
    // before.
    EXPECT_EQ(m_bar->GetPaneText(0), u"For Help, press F1"_qs);
}

TEST(ProgressBarNoWindowTest, WithoutAStatusBarNothingIsCreated) {
    GuiTestApplication();
    CProgressBar progress;
    EXPECT_FALSE(progress.Create(u"x"_qs, 50, 100, true, 1));
    // Both calls are allowed after a refused Create and leave the bar hidden.
    progress.SetPos(3);
    progress.Clear();
    EXPECT_TRUE(progress.isHidden());
}

TEST(ProgressBarNoWindowTest, TheStatusBarMayGoFirst) {
    GuiTestApplication();
    auto window = std::make_unique<QMainWindow>();
    auto* bar = new CPaneStatusBar;
    window->setStatusBar(bar);
    bar->SetIndicators({0, 1});
    window->show();
    CTQGUIMessages::SetTQMainWindow(window.get());
    // Made with new because a QWidget deletes its children: one placed in the status bar must not
    // live on the stack when the window goes first.
    auto* progress = new CProgressBar;
    ASSERT_TRUE(progress->Create(QString(), 50, 100, true, 1));
    window.reset();
}

} // namespace
